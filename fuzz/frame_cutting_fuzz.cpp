// Fuzz target: a received chunk of probe data cut into frames, each searched for its echoes and
// turned into a reading.
//   Input: one byte of options (bit 0 the early ETX cut, bits 1-4 the eye type, bit 5 manual
//   capture, bit 6 the FS flag), then the chunk.
//   Checks: no crash; the byte and the text forms of a chunk are cut alike; a frame has its 500
//   samples and the frame text gives them back; echoes lie in their gates; the distance texts
//   are read back as numbers with a point.
#include "acquisition/echo_detection.h"
#include "acquisition/frame_cutter.h"
#include "acquisition/reading_values.h"
#include "calc/leading_number.h"
#include "fuzz/fuzz_check.h"

#include <QStringList>

#include <array>
#include <cmath>

namespace {

const char* const kEyeTypes[] = {"Normal",          "Mid Cataract",    "Moderate Cat",
                                 "Dense Cat",       "Aphakic",         "Pseudo(PMMA)",
                                 "Pseudo(Silicon)", "Pseudo(Acrylic)", "Manual"};

void checkDistance(const QString& text) {
  FUZZ_CHECK(!text.contains(QLatin1Char(',')));
  FUZZ_CHECK(!calc::readLeadingNumber(text).overflow);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  const bool earlyEtxCut = options & 1;
  const QString eyeType = QString::fromLatin1(kEyeTypes[((options >> 1) & 0xF) % 9]);
  const bool manual = options & 0x20;
  const bool fs = options & 0x40;
  const QByteArray chunk = fuzz::bytesOf(data + 1, size - 1);

  const ChunkCut cut = cutChunk(QByteArrayView(chunk), earlyEtxCut);
  FUZZ_CHECK(cut == cutChunk(QString::fromLatin1(chunk), earlyEtxCut));
  FUZZ_CHECK(cut.nTrimmedLength >= 0 && cut.nTrimmedLength <= chunk.size());
  FUZZ_CHECK(cut.frames.empty() || (!cut.bBlank && !cut.bTooShort && !cut.bEarlyEtx));
  // A frame takes at least its 511 characters and its ETX.
  FUZZ_CHECK(static_cast<qsizetype>(cut.frames.size()) * (kProbeFrameMinLength + 1) <=
             chunk.size());

  for (const ProbeFrame& frame : cut.frames) {
    std::array<std::uint8_t, 1001> bytScan{};  // positions 500 and beyond stay 0
    std::copy(frame.samples.begin(), frame.samples.end(), bytScan.begin());

    const QStringList values = waveCsv(bytScan.data()).split(QLatin1Char(','));
    FUZZ_CHECK(values.size() == 501);
    for (int i = 0; i <= 500; ++i) FUZZ_CHECK(values[i].toInt() == bytScan[i]);

    const EchoResult echoes = detectEchoes(bytScan.data(), eyeType, manual, fs);
    FUZZ_CHECK(echoes.nEcho >= 0 && echoes.nEcho <= 3);
    FUZZ_CHECK(echoes.nGate2Hits <= EchoGates::kTolerance);
    FUZZ_CHECK(echoes.nOutsideHits <= EchoGates::kTolerance);
    const auto& pos = echoes.nEchoPos;
    FUZZ_CHECK(pos[0] == 0 ||
               (pos[0] >= EchoGates::kGate1First && pos[0] <= EchoGates::kGate1Last));
    FUZZ_CHECK(pos[1] == 0 || (pos[1] > EchoGates::kGate1Last && pos[1] <= EchoGates::kGate2Last));
    FUZZ_CHECK(pos[2] == 0 || (pos[2] >= EchoGates::kGate3First && pos[2] <= 500));
    for (short p : pos) FUZZ_CHECK(p == 0 || bytScan[p] >= EchoGates::kStrong);

    const double mm = mmPerSample(1550);
    const ReadingCells cells = readingCells(eyeType, pos, mm, (options & 0x80) ? -2.5 : 0.0);
    for (const QString* text : {&cells.sAcd, &cells.sLt, &cells.sVit, &cells.sAl})
      checkDistance(*text);
    const ReadingCells manualCells = manualReadingCells(pos[2], mm, 0.75);
    checkDistance(manualCells.sAl);
  }
  return 0;
}
