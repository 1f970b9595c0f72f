// The capture step of a drawn frame: which reading row gets what, counts, stop and freeze.
#pragma once

#include <QString>

#include <array>
#include <vector>

#include "acquisition/reading_values.h"

// The window-level counters the capture reads and changes.
struct CaptureCounters {
  short nReading = 0;     // readings since Start; the next goes into row nReading + 1
  short nMeasureRow = 0;  // row to measure again once ten readings are present; 0 = none
  short nHits = 0;        // three-echo frames since Start or the last Delete
  bool bFS = false;       // FS flag
  bool operator==(const CaptureCounters&) const = default;
};

// Everything the capture step of one frame decides on.
struct CaptureInputs {
  bool bLinkClosed = true;      // isLinkClosed(lblStatus caption)
  bool bRedraw = false;         // the last frame drawn again (load, zoom), not one just received
  bool bSingleReading = false;  // cmdContOnOff reads "&Conteneous OFF"
  bool bManualCapture = false;  // isManualCapture(cmdAUTOMAN caption)
  short nEcho = 0;
  std::array<short, 3> nEchoPos{0, 0, 0};
  QString sEyeType;  // text of cmbFld(2)
  double dMmPerSample = 0;
  double dCalibFactor = 0;
  CaptureCounters counters;
};

// One step of the capture, to be carried out in list order.
struct CaptureAction {
  enum Kind {
    CopyAlToAlx,       // txtALX = fgBR text at the current row, column AL (4)
    ClearFS,           // bFS = False
    SetReadingToZero,  // nReading = 0 (single reading)
    WriteData,         // fgBR(nRow, colData 5) = sWaveCsv
    Beep,              // nBeeps system beeps
    WriteCells,        // fgBR(nRow, 1 to 4) = cells, in column order
    IncrementReading,  // nReading += 1
    StopScan,          // cmdStartComm_Click
    ClearMeasureRow,   // nMeasureRow = 0
    Freeze,            // cmdFREEZEDE caption = kAutoFreezeCaption
    IncrementHits,     // nHits += 1, held at its largest value
    CalcAvgSD,         // CalcAvgSD
  };
  Kind kind;
  short nRow = 0;
  int nBeeps = 0;
  ReadingCells cells;
};

// The freeze caption set by the automatic freeze.
inline constexpr const char* kAutoFreezeCaption = "De-Freeze";

// The steps of one capture and the counters they leave (assuming the stop changes none of them).
struct CapturePlan {
  std::vector<CaptureAction> actions;
  CaptureCounters after;
};

CapturePlan planCapture(const CaptureInputs& in);

// Carries out a counter step on the window's counters; false for every other kind of step.
// The counter steps are relative, so a Start run by StopScan in between is honoured.
bool applyCounterAction(const CaptureAction& action, short& nReading, short& nMeasureRow,
                        short& nHits, bool& bFS);
bool applyCounterAction(const CaptureAction& action, CaptureCounters& counters);
