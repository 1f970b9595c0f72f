#include "acquisition/frame_cutter.h"

namespace {

// The text after the last ETX, the start of a frame still arriving. A text longer than any frame
// the tick completes is dropped, and so is the rest of it up to its ETX.
ReceiveTail tailOf(QByteArrayView joined) {
  const qsizetype last = joined.lastIndexOf(kProbeEtx);
  const QByteArrayView rest = last < 0 ? joined : joined.sliced(last + 1);
  ReceiveTail tail;
  if (rest.size() > kProbeTailLimit) {
    tail.bOverrun = true;
  } else {
    tail.bytes = rest.toByteArray();
  }
  return tail;
}

}  // namespace

QByteArrayView trimSpaces(QByteArrayView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return text.sliced(begin, end - begin);
}

ChunkCut cutChunk(QByteArrayView chunk, bool bEarlyEtxCut, const ReceiveTail& kept) {
  ChunkCut cut;
  // The text of this tick: the kept start of a frame, then the chunk.
  QByteArray joinedBytes;
  QByteArrayView joined = chunk;
  bool skipping = kept.bOverrun;
  if (skipping) {
    const qsizetype etx = chunk.indexOf(kProbeEtx);
    joined = etx < 0 ? QByteArrayView() : chunk.sliced(etx + 1);
    skipping = etx < 0;
  } else if (!kept.bytes.isEmpty()) {
    joinedBytes.reserve(kept.bytes.size() + chunk.size());
    joinedBytes.append(kept.bytes).append(chunk);
    joined = joinedBytes;
  }
  if (skipping) {
    cut.tail.bOverrun = true;
  } else {
    cut.tail = tailOf(joined);
  }

  cut.bBlank = trimSpaces(chunk).isEmpty();
  const QByteArrayView trimmed = trimSpaces(joined);
  cut.nTrimmedLength = static_cast<int>(trimmed.size());
  if (cut.bBlank) return cut;
  if (cut.nTrimmedLength < kProbeChunkMinLength) {
    cut.bTooShort = true;
    return cut;
  }
  if (bEarlyEtxCut) {
    // The position is taken in the text as received, before trimming.
    const qsizetype first = joined.indexOf(kProbeEtx);
    if (first >= 0 && first + 1 <= kProbeEarlyEtxLimit) {
      cut.bEarlyEtx = true;
      return cut;
    }
  }
  // Every piece in front of an ETX is a frame candidate; the text after the last ETX waits in
  // the tail.
  qsizetype start = 0;
  for (qsizetype etx = trimmed.indexOf(kProbeEtx); etx >= 0;
       etx = trimmed.indexOf(kProbeEtx, start)) {
    const QByteArrayView piece = trimmed.sliced(start, etx - start);
    start = etx + 1;
    if (trimSpaces(piece).size() < kProbeFrameMinLength) continue;
    ProbeFrame frame;
    for (int j = 0; j < kProbeFrameSamples; ++j) frame.samples[j] = static_cast<uint8_t>(piece[j]);
    frame.bStatusZero = piece.back() == '\0';
    cut.frames.push_back(frame);
  }
  return cut;
}

ChunkCut cutChunk(const QString& sChunk, bool bEarlyEtxCut, const ReceiveTail& kept) {
  return cutChunk(QByteArrayView(sChunk.toLatin1()), bEarlyEtxCut, kept);
}
