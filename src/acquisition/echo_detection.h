// The search for the three echoes of one A-scan frame in fixed sample gates.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

// Positions, levels and tolerances of the echo search.
struct EchoGates {
  static constexpr int kStrong = 204;     // a sample of 204 or more is a candidate
  static constexpr int kRiseLevel = 150;  // one of the 6 samples before a candidate is 150 or less
  static constexpr int kRiseWindow = 6;
  static constexpr int kGate1First = 25, kGate1Last = 77;
  static constexpr int kGate2First = 51, kGate2Last = 174;
  static constexpr int kGate3First = 193, kGate3Last = 516;
  static constexpr int kTolerance = 10;    // strong samples tolerated in gate 2 and outside
  static constexpr int kZeroWindow = 100;  // positions i - 100 to i - 1
  static constexpr int kLeadInFirst = 5, kLeadInLast = 30, kLeadInLevel = 75;
  static constexpr int kLastPosition = 500;  // the frame is searched at positions 0 to 500
};

// The result of the search over one frame.
struct EchoResult {
  short nEcho = 0;                         // echoes found, 0 to 3
  std::array<short, 3> nEchoPos{0, 0, 0};  // positions of echoes 1 to 3; 0 = not found
  short nGate2Hits = 0;
  short nOutsideHits = 0;
};

// Echo search of one frame, fed one position at a time in ascending order from 0 to 500, as the
// graph's sample loop walks the frame. Create one per frame: nothing carries over.
class EchoDetector {
 public:
  // sEyeType is the eye type text; bManualCapture is the capture mode "M&anual"; bFS the FS flag.
  EchoDetector(const QString& sEyeType, bool bManualCapture, bool bFS);

  // Tests position i of frame, which holds at least positions 0 to 500 (bytScan).
  void sample(int i, const uint8_t* frame);

  const EchoResult& result() const { return m_result; }
  short nEcho() const { return m_result.nEcho; }
  const std::array<short, 3>& nEchoPos() const { return m_result.nEchoPos; }

 private:
  bool alternativeThirdEcho(int i, const uint8_t* frame) const;

  bool m_bPseudo;
  bool m_bAphakic;
  bool m_bReleasedManual;
  EchoResult m_result;
};

// The search over positions 0 to 500 of a whole frame.
EchoResult detectEchoes(const uint8_t* frame, const QString& sEyeType, bool bManualCapture,
                        bool bFS);

// Whether the caption of cmdAUTOMAN is the manual capture mode.
bool isManualCapture(const QString& sCaptureModeCaption);
