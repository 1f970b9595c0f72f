// Fuzz target: a stream of probe data that arrives over many receive ticks, each cut behind the
// tail kept from the tick before, as the receive timer cuts it (the serial control's text), under
// both early ETX rules.
//   Input: one byte of options, one byte k, then 1 + k % 16 tick lengths of two bytes each
//   (little-endian, modulo 4096), which the ticks take in turn until the stream is used up (all
//   of it in one tick when they are all 0), then the stream, at most 32 KiB.
//   Options: bit 0, the stream is given as received; otherwise it is made of clean frames, and
//   with bit 1 behind a line fault.
//   A clean stream is a run of frame records: two bytes of length (n = 511 to 2048 characters
//   before the ETX), the status byte, a filler byte, then up to 500 samples (the filler stands in
//   for missing ones). A clean frame holds no ETX and neither starts nor ends with a space.
//   A line fault is one byte of length (2049 to 2304 characters without ETX), one byte they all
//   repeat; then its ETX.
//   Checks: no crash; the kept tail is what arrived after the last ETX, or nothing once that
//   outgrew its limit; the early ETX rule takes all of a tick's frames or none. A clean stream
//   gives every frame once, whole and in order, and leaves nothing behind, whatever the tick
//   lengths and with either rule; a line fault in front is dropped when a tick ends inside it
//   after it has outgrown the tail, and is a frame otherwise. Any stream gives no more frames than
//   it holds ETXs, each made of received bytes in the order they came.
#include "acquisition/frame_cutter.h"
#include "fuzz/fuzz_check.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr char kSpace = ' ';
constexpr int kTickLengthLimit = 4096;
constexpr qsizetype kStreamLimit =
    qsizetype{32} * 1024;  // many one-byte ticks over a longer stream are slow

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool atEnd() const { return m_at >= m_size; }
  std::uint8_t byte() { return atEnd() ? 0 : m_data[m_at++]; }
  int twoBytes() {
    const int low = byte();
    return low | (byte() << 8);
  }
  QByteArrayView rest(std::size_t most) {
    const std::size_t n = std::min(most, m_size - std::min(m_at, m_size));
    const QByteArrayView view(reinterpret_cast<const char*>(m_data) + m_at, qsizetype(n));
    m_at += n;
    return view;
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
};

// A byte that may stand inside a clean frame.
char clean(std::uint8_t byte) { return byte == kProbeEtx ? char(kProbeEtx - 1) : char(byte); }
char cleanEnd(std::uint8_t byte) { return byte == kSpace ? char(kSpace + 1) : clean(byte); }

// A frame of the given bytes, as the cut takes it from in front of its ETX.
ProbeFrame frameOf(QByteArrayView bytes) {
  ProbeFrame frame;
  std::memcpy(frame.samples.data(), bytes.data(), kProbeFrameSamples);
  frame.bStatusZero = bytes.back() == '\0';
  return frame;
}

// The clean frames the records describe, and the stream they make; optionally behind a line
// fault, a text without ETX longer than the tail keeps, ended by an ETX.
struct CleanStream {
  QByteArray bytes;
  std::vector<ProbeFrame> frames;
  qsizetype faultLength = 0;  // the fault's characters in front of its ETX
};

CleanStream cleanStream(Input& in, bool lineFault) {
  CleanStream stream;
  if (lineFault) {
    stream.faultLength = kProbeTailLimit + 1 + in.byte();
    stream.bytes = QByteArray(stream.faultLength, cleanEnd(in.byte())) + kProbeEtx;
  }
  while (!in.atEnd()) {
    const int n =
        kProbeFrameMinLength + in.twoBytes() % (kProbeTailLimit - kProbeFrameMinLength + 1);
    if (stream.bytes.size() + n + 1 > kStreamLimit) break;
    const std::uint8_t status = in.byte();
    QByteArray frame(n, clean(in.byte()));
    const QByteArrayView samples = in.rest(kProbeFrameSamples);
    for (qsizetype i = 0; i < samples.size(); ++i) frame[i] = clean(std::uint8_t(samples[i]));
    frame[0] = cleanEnd(std::uint8_t(frame[0]));
    frame[n - 1] = cleanEnd(status);
    stream.frames.push_back(frameOf(frame));
    stream.bytes += frame;
    stream.bytes += kProbeEtx;
  }
  return stream;
}

// The receive timer's side of one early ETX rule: the kept tail, and the frames taken.
struct Receiver {
  bool bEarlyEtxCut = false;
  ReceiveTail tail;
  std::vector<ProbeFrame> frames;

  // The tick's cut; its frames are taken as the timer takes them.
  ChunkCut tick(const QByteArray& chunk) {
    ChunkCut cut = cutChunk(QString::fromLatin1(chunk), bEarlyEtxCut, tail);
    tail = cut.tail;
    if (!cut.bBlank && !cut.bTooShort && !cut.bEarlyEtx)
      frames.insert(frames.end(), cut.frames.begin(), cut.frames.end());
    return cut;
  }
};

// The kept tail is what arrived after the last ETX, unless that outgrew the limit.
void checkTail(const ReceiveTail& tail, QByteArrayView unfinished) {
  if (unfinished.size() > kProbeTailLimit) {
    FUZZ_CHECK(tail.bOverrun && tail.bytes.isEmpty());
  } else {
    FUZZ_CHECK(!tail.bOverrun && tail.bytes == unfinished);
  }
}

// Every frame is made of received bytes: in order, each in front of an ETX of its own, with at
// least 511 characters before that ETX (spaces at either end not counted) and its status last.
void checkFramesFrom(QByteArrayView stream, const std::vector<ProbeFrame>& frames) {
  FUZZ_CHECK(qsizetype(frames.size()) <= stream.count(kProbeEtx));
  qsizetype from = 0;
  for (const ProbeFrame& frame : frames) {
    const QByteArrayView samples(reinterpret_cast<const char*>(frame.samples.data()),
                                 kProbeFrameSamples);
    FUZZ_CHECK(!samples.contains(kProbeEtx));
    // A later start in front of the same ETX fits no better (a shorter piece, the same status),
    // so a start that does not fit moves the search past that ETX.
    bool found = false;
    for (qsizetype at = stream.indexOf(samples, from); at >= 0 && !found;
         at = stream.indexOf(samples, from)) {
      const qsizetype etx = stream.indexOf(kProbeEtx, at);
      FUZZ_CHECK(etx >= 0);
      found = trimSpaces(stream.sliced(at, etx - at)).size() >= kProbeFrameMinLength &&
              (stream[etx - 1] == '\0') == frame.bStatusZero;
      from = etx + 1;
    }
    FUZZ_CHECK(found);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const std::uint8_t options = in.byte();
  const bool asReceived = options & 1;
  std::vector<int> tickLengths(1 + in.byte() % 16);
  int total = 0;
  for (int& length : tickLengths) total += length = in.twoBytes() % kTickLengthLimit;

  CleanStream clean;
  QByteArray stream;
  if (asReceived) {
    stream = in.rest(kStreamLimit).toByteArray();
  } else {
    clean = cleanStream(in, options & 2);
    stream = clean.bytes;
  }
  if (total == 0) tickLengths = {int(stream.size())};  // nothing would ever arrive

  Receiver receivers[2];
  receivers[1].bEarlyEtxCut = true;
  bool faultDropped = false;  // a tick ended inside the line fault once it was too long to keep
  qsizetype at = 0;
  qsizetype unfinished = 0;  // where the text after the last ETX that arrived begins
  for (std::size_t t = 0; at < stream.size(); ++t) {
    const QByteArray chunk = stream.mid(at, tickLengths[t % tickLengths.size()]);
    if (const qsizetype etx = chunk.lastIndexOf(kProbeEtx); etx >= 0) unfinished = at + etx + 1;
    at += chunk.size();
    faultDropped = faultDropped || (at > kProbeTailLimit && at <= clean.faultLength);
    const ChunkCut late = receivers[0].tick(chunk);
    const ChunkCut early = receivers[1].tick(chunk);
    // The rules differ only in whether a tick's frames are taken.
    FUZZ_CHECK(late.tail == early.tail);
    FUZZ_CHECK(!early.bEarlyEtx || early.frames.empty());
    FUZZ_CHECK(early.bEarlyEtx || early.frames == late.frames);
    checkTail(late.tail, QByteArrayView(stream).sliced(unfinished, at - unfinished));
  }

  std::vector<ProbeFrame> expected = clean.frames;
  // A line fault that arrived with its ETX before it outgrew the tail is a frame like any other.
  if (clean.faultLength > 0 && !faultDropped)
    expected.insert(expected.begin(), frameOf(QByteArrayView(stream).first(clean.faultLength)));
  for (const Receiver& receiver : receivers) {
    checkFramesFrom(stream, receiver.frames);
    if (!asReceived) {
      FUZZ_CHECK(receiver.frames == expected);
      FUZZ_CHECK(receiver.tail == ReceiveTail());
    }
  }
  return 0;
}
