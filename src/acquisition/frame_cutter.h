// Cutting of one received chunk of probe data into probe frames at ETX bytes.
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

// One accepted frame: the samples for bytScan(0) to bytScan(499) and its status.
struct ProbeFrame {
  std::array<uint8_t, kProbeFrameSamples> samples{};
  bool bStatusZero = false;  // the status byte (last character before ETX) is 0: sets bFS
};

// What a receive tick makes of its chunk; the tick acts on it step by step.
struct ChunkCut {
  bool bBlank = true;              // the chunk trimmed of spaces is empty: the tick ends at once
  int nTrimmedLength = 0;          // the chunk's length without spaces at either end ("Length = ")
  bool bTooShort = false;          // not blank, but the trimmed length is below 500: no frame
  bool bEarlyEtx = false;          // the early ETX cut applied (first ETX at 1 to 510): no frame
  std::vector<ProbeFrame> frames;  // the accepted frames, in order
};

// Cuts one chunk, one byte per character (codes 0 to 255). With bEarlyEtxCut (2.0 editions), a
// chunk whose first ETX lies at position 1 to 510 yields no frame.
ChunkCut cutChunk(QByteArrayView chunk, bool bEarlyEtxCut);
// The same for the serial control's text, one character per byte (character codes 0 to 255).
ChunkCut cutChunk(const QString& sChunk, bool bEarlyEtxCut);

// The text without space characters (code 32 only) at either end.
QByteArrayView trimSpaces(QByteArrayView text);
