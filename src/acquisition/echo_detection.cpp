/*
 * Walks one frame in ascending order and sorts each strong sample by gate. The count nEcho decides
 * which echo a gate may still add, and too many strong samples in gate 2 or outside the gates set
 * it back to 0. Stored positions survive that reset, so nEcho and nEchoPos can disagree.
 */
#include "acquisition/echo_detection.h"

namespace {

using G = EchoGates;

// Needs i of at least 6; the earliest call comes from position 25 and reads from 19.
bool riseTest(int i, const uint8_t* frame) {
  for (int k = i - G::kRiseWindow; k < i; ++k)
    if (frame[k] <= G::kRiseLevel) return true;
  return false;
}

bool zeroTest(int i, const uint8_t* frame) {
  for (int k = i - G::kZeroWindow; k < i; ++k)
    if (frame[k] == 0) return true;
  return false;
}

bool leadInTest(const uint8_t* frame) {
  for (int k = G::kLeadInFirst; k <= G::kLeadInLast; ++k)
    if (frame[k] <= G::kLeadInLevel) return true;
  return false;
}

}  // namespace

EchoDetector::EchoDetector(const QString& sEyeType, bool bManualCapture, bool bFS)
    : m_bPseudo(sEyeType.contains(QLatin1String("Pseudo"), Qt::CaseSensitive)),
      m_bAphakic(sEyeType == QLatin1String("Aphakic")),
      m_bReleasedManual(bManualCapture && bFS) {}

void EchoDetector::sample(int i, const uint8_t* frame) {
  if (frame[i] < G::kStrong) return;
  EchoResult& r = m_result;
  // Positions 51 to 77 lie in both gates and are taken here, so gate 2 in effect starts at 78.
  if (i >= G::kGate1First && i <= G::kGate1Last) {
    if (r.nEcho == 0 && riseTest(i, frame)) {
      r.nEcho = 1;
      r.nEchoPos[0] = static_cast<short>(i);
    }
  } else if (i >= G::kGate2First && i <= G::kGate2Last) {
    if (m_bPseudo) return;  // no second echo, nothing counted
    // Ten hits are tolerated; from the eleventh on each one voids the count, while nGate2Hits
    // stays at 10.
    if (r.nGate2Hits < G::kTolerance)
      ++r.nGate2Hits;
    else
      r.nEcho = 0;
    if (r.nEcho == 1 && riseTest(i, frame)) {
      r.nEcho = 2;
      r.nEchoPos[1] = static_cast<short>(i);
    }
  } else if (i >= G::kGate3First && i <= G::kGate3Last) {
    if (r.nEcho == 2) {
      if (riseTest(i, frame)) {
        r.nEcho = 3;
        r.nEchoPos[2] = static_cast<short>(i);
      }
    } else if (r.nEcho != 3 && (m_bAphakic || m_bPseudo || m_bReleasedManual)) {
      if (alternativeThirdEcho(i, frame)) {
        r.nEcho = 3;
        r.nEchoPos[2] = static_cast<short>(i);
      }
    }
  } else {
    // Up to position 500 this covers 0 to 24 and 175 to 192, all before gate 3, so an ascending
    // walk cannot void a third echo.
    if (r.nOutsideHits < G::kTolerance)
      ++r.nOutsideHits;
    else
      r.nEcho = 0;
  }
}

bool EchoDetector::alternativeThirdEcho(int i, const uint8_t* frame) const {
  if (m_bAphakic) return zeroTest(i, frame);
  // A transmit pulse without a clear lead-in must not pass as the retina: both tests are needed.
  return leadInTest(frame) && zeroTest(i, frame);
}

EchoResult detectEchoes(const uint8_t* frame, const QString& sEyeType, bool bManualCapture,
                        bool bFS) {
  EchoDetector detector(sEyeType, bManualCapture, bFS);
  for (int i = 0; i <= EchoGates::kLastPosition; ++i) detector.sample(i, frame);
  return detector.result();
}

bool isManualCapture(const QString& sCaptureModeCaption) {
  return sCaptureModeCaption == QLatin1String("M&anual");
}
