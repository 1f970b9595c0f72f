#include "acquisition/reading_capture.h"

#include "base/window_layout.h"

#include <limits>

namespace {

constexpr short kWarmUpFrames = 4;

// Collects the steps of one capture and keeps the counters as they stand after each step.
class PlanBuilder {
 public:
  explicit PlanBuilder(const CaptureInputs& in) { m_plan.after = in.counters; }

  void add(CaptureAction::Kind kind, short nRow = 0, int nBeeps = 0, ReadingCells cells = {}) {
    CaptureAction action{kind, nRow, nBeeps, std::move(cells)};
    applyCounterAction(action, m_plan.after);
    m_plan.actions.push_back(std::move(action));
  }
  const CaptureCounters& now() const { return m_plan.after; }
  CapturePlan take() { return std::move(m_plan); }

 private:
  CapturePlan m_plan;
};

}  // namespace

CapturePlan planCapture(const CaptureInputs& in) {
  using A = CaptureAction;
  PlanBuilder plan(in);
  plan.add(A::CopyAlToAlx);
  // Only a frame just received from the unit is a measurement; a redraw of it is none.
  if (in.bLinkClosed || in.bRedraw) return plan.take();
  if (in.nEcho >= 3) {
    if (plan.now().nHits >= kWarmUpFrames) {
      if (in.bSingleReading) plan.add(A::SetReadingToZero);
      const ReadingCells eyeCells =
          readingCells(in.sEyeType, in.nEchoPos, in.dMmPerSample, in.dCalibFactor);
      if (plan.now().nReading < ReadingGrid::readingCount) {
        const short row = static_cast<short>(plan.now().nReading + 1);
        bool written = false;
        if (in.bManualCapture) {
          // Manual capture takes only a frame released by the FS flag, and uses the flag up.
          if (plan.now().bFS) {
            plan.add(A::ClearFS);
            plan.add(A::WriteData, row);
            plan.add(A::Beep, 0, 1);
            plan.add(A::WriteCells, row, 0,
                     manualReadingCells(in.nEchoPos[2], in.dMmPerSample, in.dCalibFactor));
            plan.add(A::IncrementReading);
            written = true;
          }
          plan.add(A::ClearFS);
        } else {
          plan.add(A::WriteData, row);
          plan.add(A::Beep, 0, 1);
          plan.add(A::WriteCells, row, 0, eyeCells);
          plan.add(A::IncrementReading);
          written = true;
        }
        // A row marked for measuring again that has just had its reading is measured.
        if (written && plan.now().nMeasureRow == row) plan.add(A::ClearMeasureRow);
        // A row still to be measured again keeps the scan going: the next frame measures it.
        if (plan.now().nReading >= ReadingGrid::readingCount &&
            !ReadingGrid::isReadingRow(plan.now().nMeasureRow))
          plan.add(A::StopScan);
      } else {
        // Only a reading row is measured again, never the AVG or SD row.
        const short row = plan.now().nMeasureRow;
        if (ReadingGrid::isReadingRow(row)) {
          plan.add(A::WriteData, row);
          plan.add(A::Beep, 0, 1);
          plan.add(A::WriteCells, row, 0, eyeCells);
          plan.add(A::ClearMeasureRow);
        }
        plan.add(A::Beep, 0, 3);
        plan.add(A::Freeze);
        plan.add(A::StopScan);
      }
    }
    plan.add(A::IncrementHits);
  }
  plan.add(A::CalcAvgSD);
  return plan.take();
}

bool applyCounterAction(const CaptureAction& action, short& nReading, short& nMeasureRow,
                        short& nHits, bool& bFS) {
  switch (action.kind) {
    case CaptureAction::ClearFS:
      bFS = false;
      return true;
    case CaptureAction::SetReadingToZero:
      nReading = 0;
      return true;
    case CaptureAction::IncrementReading:
      ++nReading;
      return true;
    case CaptureAction::ClearMeasureRow:
      nMeasureRow = 0;
      return true;
    case CaptureAction::IncrementHits:
      // Only "four or more" matters, so a long single-reading scan stays at the top.
      if (nHits < std::numeric_limits<short>::max()) ++nHits;
      return true;
    default:
      return false;
  }
}

bool applyCounterAction(const CaptureAction& action, CaptureCounters& counters) {
  return applyCounterAction(action, counters.nReading, counters.nMeasureRow, counters.nHits,
                            counters.bFS);
}
