// Cutting of the received probe data into probe frames at ETX bytes, tick by tick.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Bytes and sizes of the probe frame stream.
inline constexpr char kProbeEtx = 3;            // frame end
inline constexpr int kProbeFrameSamples = 500;  // samples 1 to 500 of a frame
inline constexpr int kProbeFrameMinLength = 511;
inline constexpr int kProbeChunkMinLength = 500;  // a shorter chunk yields nothing
inline constexpr int kProbeEarlyEtxLimit = 510;  // early cut: first ETX at 1 to 510 drops the chunk
// The longest unfinished frame kept for the next tick (four times the unit's 512 bytes).
inline constexpr int kProbeTailLimit = 2048;

// One accepted frame: the samples for bytScan(0) to bytScan(499) and its status.
struct ProbeFrame {
  std::array<uint8_t, kProbeFrameSamples> samples{};
  bool bStatusZero = false;  // the status byte (last character before ETX) is 0: sets bFS
  bool operator==(const ProbeFrame&) const = default;
};

// The unfinished end of what a tick received: the start of a frame whose ETX has not come yet.
// It goes in front of the next chunk, so that a frame that arrives over several ticks is read.
struct ReceiveTail {
  QByteArray bytes;       // the text after the last ETX, at most kProbeTailLimit bytes
  bool bOverrun = false;  // an unfinished text outgrew the limit: up to the next ETX is dropped
  bool operator==(const ReceiveTail&) const = default;
};

// What a receive tick makes of its chunk; the tick acts on it step by step.
struct ChunkCut {
  bool bBlank = true;              // the chunk trimmed of spaces is empty: the tick ends at once
  int nTrimmedLength = 0;          // the chunk's length without spaces at either end ("Length = ")
  bool bTooShort = false;          // not blank, but the trimmed length is below 500: no frame
  bool bEarlyEtx = false;          // the early ETX cut applied (first ETX at 1 to 510): no frame
  std::vector<ProbeFrame> frames;  // the accepted frames, in order
  ReceiveTail tail;                // what to put in front of the next chunk
  bool operator==(const ChunkCut&) const = default;
};

// Cuts one chunk, one byte per character (codes 0 to 255), behind the tail kept from the tick
// before. The blank test looks at the chunk as received; the length test, the early ETX cut and
// the frame rules look at the kept tail and the chunk joined. With bEarlyEtxCut (2.0 editions),
// a joined text whose first ETX lies at position 1 to 510 yields no frame.
ChunkCut cutChunk(QByteArrayView chunk, bool bEarlyEtxCut, const ReceiveTail& kept = {});
// The same for the serial control's text, one character per byte (character codes 0 to 255).
ChunkCut cutChunk(const QString& sChunk, bool bEarlyEtxCut, const ReceiveTail& kept = {});

// The text without space characters (code 32 only) at either end.
QByteArrayView trimSpaces(QByteArrayView text);
