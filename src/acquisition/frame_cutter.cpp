#include "acquisition/frame_cutter.h"

QByteArrayView trimSpaces(QByteArrayView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return text.sliced(begin, end - begin);
}

ChunkCut cutChunk(QByteArrayView chunk, bool bEarlyEtxCut) {
  ChunkCut cut;
  const QByteArrayView trimmed = trimSpaces(chunk);
  cut.nTrimmedLength = static_cast<int>(trimmed.size());
  cut.bBlank = trimmed.isEmpty();
  if (cut.bBlank) return cut;
  if (cut.nTrimmedLength < kProbeChunkMinLength) {
    cut.bTooShort = true;
    return cut;
  }
  if (bEarlyEtxCut) {
    // The position is taken in the chunk as received, before trimming.
    const qsizetype first = chunk.indexOf(kProbeEtx);
    if (first >= 0 && first + 1 <= kProbeEarlyEtxLimit) {
      cut.bEarlyEtx = true;
      return cut;
    }
  }
  // Every piece in front of an ETX is a frame candidate; the text after the last ETX is dropped.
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

ChunkCut cutChunk(const QString& sChunk, bool bEarlyEtxCut) {
  return cutChunk(QByteArrayView(sChunk.toLatin1()), bEarlyEtxCut);
}
