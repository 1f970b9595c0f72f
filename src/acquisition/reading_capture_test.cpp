#include "acquisition/reading_capture.h"

#include "base/window_layout.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <array>
#include <vector>

namespace {

// A three-echo frame of a "Normal" eye at 1548 m/s on an open link.
CaptureInputs normalEyeFrame(const CaptureCounters& counters) {
  CaptureInputs in;
  in.bLinkClosed = false;
  in.nEcho = 3;
  in.nEchoPos = {40, 120, 300};
  in.sEyeType = QStringLiteral("Normal");
  in.dMmPerSample = mmPerSample(1548);
  in.counters = counters;
  return in;
}

// Carries out capture plans the way the main window does, on a grid of ten reading rows.
class CaptureWindow : public ::testing::Test {
 protected:
  struct Row {
    ReadingCells cells;
    QString sData;
  };

  void SetUp() override { start(); }

  // Start of a continuous or single scan: counters reset, the link open.
  void start() {
    counters = {};
    linkClosed = false;
  }

  // One drawn frame with the given echo count; the FS flag is the frame's status.
  void frame(short nEcho = 3, bool fs = false) {
    if (fs) counters.bFS = true;
    CaptureInputs in = normalEyeFrame(counters);
    in.bLinkClosed = linkClosed;
    in.bRedraw = redraw;
    in.bSingleReading = single;
    in.bManualCapture = manual;
    in.nEcho = nEcho;
    in.sEyeType = eyeType;
    const CapturePlan plan = planCapture(in);
    const QString sWaveCsv = QStringLiteral("frame %1").arg(++frames);
    for (const CaptureAction& a : plan.actions) {
      if (applyCounterAction(a, counters)) continue;
      switch (a.kind) {
        case CaptureAction::CopyAlToAlx:
          ++alxCopies;
          break;
        case CaptureAction::WriteData:
          ASSERT_TRUE(ReadingGrid::isReadingRow(a.nRow)) << a.nRow;
          rows[a.nRow].sData = sWaveCsv;
          break;
        case CaptureAction::Beep:
          beeps += a.nBeeps;
          break;
        case CaptureAction::WriteCells:
          ASSERT_TRUE(ReadingGrid::isReadingRow(a.nRow)) << a.nRow;
          rows[a.nRow].cells = a.cells;
          break;
        case CaptureAction::StopScan:
          ++stops;
          linkClosed = true;
          break;
        case CaptureAction::Freeze:
          freezeCaption = QString::fromLatin1(kAutoFreezeCaption);
          break;
        case CaptureAction::CalcAvgSD:
          ++calcs;
          break;
        default:
          ADD_FAILURE() << "unexpected step " << a.kind;
      }
    }
    EXPECT_EQ(plan.after, counters) << "frame " << frames;
  }

  QStringList dataColumn() const {
    QStringList data;
    for (int r = 1; r <= 10; ++r) data << rows[r].sData;
    return data;
  }

  CaptureCounters counters;
  bool linkClosed = false;
  bool redraw = false;
  bool single = false;
  bool manual = false;
  QString eyeType = QStringLiteral("Normal");
  std::array<Row, 11> rows;
  int frames = 0;
  int beeps = 0;
  int stops = 0;
  int calcs = 0;
  int alxCopies = 0;
  QString freezeCaption = QStringLiteral("&De-Freeze");
};

TEST_F(CaptureWindow, FourteenFramesFillTenRowsAndStop) {
  for (int k = 1; k <= 4; ++k) frame();
  EXPECT_EQ(counters.nHits, 4);
  EXPECT_EQ(counters.nReading, 0);
  EXPECT_EQ(beeps, 0);
  for (int k = 5; k <= 14; ++k) frame();
  // A fifteenth frame of the same chunk is drawn after the stop, with the link closed.
  frame();

  const ReadingCells normal{"3.096", "6.192", "13.932", "23.22"};
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(rows[r].cells, normal) << r;
  EXPECT_EQ(dataColumn(),
            QStringList({"frame 5", "frame 6", "frame 7", "frame 8", "frame 9", "frame 10",
                         "frame 11", "frame 12", "frame 13", "frame 14"}));
  EXPECT_EQ(beeps, 10);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(counters.nReading, 10);
  EXPECT_EQ(counters.nHits, 14);
  EXPECT_EQ(calcs, 14);
  EXPECT_EQ(alxCopies, 15);
  EXPECT_EQ(freezeCaption, "&De-Freeze");
}

TEST_F(CaptureWindow, OrderOfOneAutomaticCapture) {
  counters.nHits = 4;
  const CaptureInputs in = normalEyeFrame(counters);
  std::vector<CaptureAction::Kind> kinds;
  std::vector<short> rowsWritten;
  for (const CaptureAction& a : planCapture(in).actions) {
    kinds.push_back(a.kind);
    if (a.kind == CaptureAction::WriteData || a.kind == CaptureAction::WriteCells)
      rowsWritten.push_back(a.nRow);
  }
  using A = CaptureAction;
  EXPECT_EQ(kinds, std::vector<A::Kind>({A::CopyAlToAlx, A::WriteData, A::Beep, A::WriteCells,
                                         A::IncrementReading, A::IncrementHits, A::CalcAvgSD}));
  EXPECT_EQ(rowsWritten, std::vector<short>({1, 1}));
}

TEST_F(CaptureWindow, FramesWithoutThreeEchoesAreNotCounted) {
  for (int k = 0; k < 6; ++k) frame(2);
  EXPECT_EQ(counters.nHits, 0);
  EXPECT_EQ(calcs, 6);
  EXPECT_EQ(beeps, 0);
}

TEST_F(CaptureWindow, ClosedLinkOnlyCopiesTheAxialLength) {
  linkClosed = true;
  counters = {3, 0, 9, true};
  frame();
  EXPECT_EQ(counters, (CaptureCounters{3, 0, 9, true}));
  EXPECT_EQ(alxCopies, 1);
  EXPECT_EQ(calcs, 0);
  EXPECT_EQ(dataColumn().join(QString()), QString());
}

TEST_F(CaptureWindow, ARedrawOfTheLastFrameDuringAScanCapturesNothing) {
  for (int k = 1; k <= 6; ++k) frame();
  ASSERT_EQ(counters.nReading, 2);
  const CaptureCounters before = counters;
  redraw = true;  // the load's two redraws, a zoom in and out
  for (int k = 0; k < 4; ++k) frame();
  EXPECT_EQ(counters, before);
  EXPECT_EQ(alxCopies, 10);
  EXPECT_EQ(calcs, 6);
  EXPECT_EQ(beeps, 2);
  EXPECT_TRUE(rows[3].sData.isEmpty());

  redraw = false;
  frame();
  EXPECT_EQ(rows[3].sData, "frame 11");
  EXPECT_EQ(counters.nReading, 3);
}

TEST_F(CaptureWindow, SingleReadingRewritesRowOne) {
  single = true;
  for (int k = 1; k <= 30; ++k) frame();
  EXPECT_EQ(rows[1].sData, "frame 30");
  for (int r = 2; r <= 10; ++r) EXPECT_TRUE(rows[r].sData.isEmpty()) << r;
  EXPECT_EQ(counters.nReading, 1);
  EXPECT_EQ(beeps, 26);
  EXPECT_EQ(stops, 0);
}

TEST_F(CaptureWindow, ManualCaptureNeedsTheFsFlag) {
  manual = true;
  for (int k = 1; k <= 4; ++k) frame(3, true);  // warm-up: counted only, the flag stays
  EXPECT_TRUE(counters.bFS);
  EXPECT_EQ(counters.nReading, 0);

  counters.bFS = false;
  frame(3, false);
  EXPECT_EQ(counters.nReading, 0);
  EXPECT_EQ(counters.nHits, 5);
  EXPECT_EQ(beeps, 0);

  frame(3, true);
  EXPECT_FALSE(counters.bFS);
  EXPECT_EQ(counters.nReading, 1);
  EXPECT_EQ(rows[1].cells, (ReadingCells{"0", "0", "0", "23.22"}));
  EXPECT_EQ(rows[1].sData, "frame 6");
  EXPECT_EQ(beeps, 1);

  // The manual capture writes "0" whatever the eye type.
  eyeType = QStringLiteral("Pseudo(Silicon)");
  frame(3, true);
  EXPECT_EQ(rows[2].cells, (ReadingCells{"0", "0", "0", "23.22"}));
}

TEST_F(CaptureWindow, RemeasureOfRowFourThenFreeze) {
  for (int k = 1; k <= 14; ++k) frame();
  ASSERT_EQ(stops, 1);
  // Delete key on row 4: nHits 0, nMeasureRow 4, stream resumed.
  rows[4] = {};
  counters.nHits = 0;
  counters.nMeasureRow = 4;
  linkClosed = false;
  eyeType = QStringLiteral("Pseudo(Silicon)");
  beeps = 0;
  for (int k = 1; k <= 4; ++k) frame();
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(rows[4].sData.isEmpty());
  frame();

  EXPECT_EQ(rows[4].sData, "frame 19");
  EXPECT_EQ(rows[4].cells, (ReadingCells{"3.096", "0.9", "19.224", "23.22"}));
  EXPECT_EQ(rows[3].sData, "frame 7");
  EXPECT_EQ(rows[5].sData, "frame 9");
  EXPECT_EQ(beeps, 4);
  EXPECT_EQ(freezeCaption, "De-Freeze");
  EXPECT_EQ(stops, 2);
  EXPECT_EQ(counters.nMeasureRow, 0);
  EXPECT_EQ(counters.nReading, 10);
}

TEST_F(CaptureWindow, TenReadingsWithoutARowToMeasureFreezeOnly) {
  counters = {10, 0, 4, false};
  frame();
  EXPECT_EQ(beeps, 3);
  EXPECT_EQ(freezeCaption, "De-Freeze");
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(dataColumn().join(QString()), QString());
  EXPECT_EQ(counters.nHits, 5);
}

// A de-freeze during the scan empties row 2 and marks it: the scan goes on past the tenth
// reading until row 2 is measured again, so that it ends with ten readings.
TEST_F(CaptureWindow, ARowMarkedDuringTheScanIsMeasuredBeforeTheScanStops) {
  for (int k = 1; k <= 9; ++k) frame();
  ASSERT_EQ(counters.nReading, 5);
  rows[2] = {};
  counters.nMeasureRow = 2;
  for (int k = 10; k <= 14; ++k) frame();
  EXPECT_EQ(counters.nReading, 10);
  EXPECT_EQ(stops, 0);
  EXPECT_TRUE(rows[2].sData.isEmpty());

  frame();
  EXPECT_EQ(rows[2].sData, "frame 15");
  for (int r = 1; r <= 10; ++r) EXPECT_FALSE(rows[r].sData.isEmpty()) << r;
  EXPECT_EQ(rows[10].sData, "frame 14");
  EXPECT_EQ(counters.nMeasureRow, 0);
  EXPECT_EQ(beeps, 11 + 3);
  EXPECT_EQ(freezeCaption, "De-Freeze");
  EXPECT_EQ(stops, 1);
}

TEST_F(CaptureWindow, AMarkedRowThatGetsItsReadingInTurnIsMeasured) {
  for (int k = 1; k <= 6; ++k) frame();
  counters.nMeasureRow = 7;  // not read yet: the scan comes to it
  for (int k = 7; k <= 14; ++k) frame();
  EXPECT_EQ(rows[7].sData, "frame 11");
  EXPECT_EQ(counters.nMeasureRow, 0);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(beeps, 10);
  EXPECT_EQ(freezeCaption, "&De-Freeze");
}

// A de-freeze with the AVG or SD row selected marks that row; nothing is ever written into it.
TEST_F(CaptureWindow, ASummaryRowIsNeverMeasured) {
  for (const short summary : {short(ReadingGrid::rowAVG), short(ReadingGrid::rowSD)}) {
    SCOPED_TRACE(summary);
    start();
    stops = beeps = 0;
    for (int k = 1; k <= 8; ++k) frame();
    counters.nMeasureRow = summary;
    for (int k = 9; k <= 14; ++k) frame();
    EXPECT_EQ(counters.nReading, 10);
    EXPECT_EQ(stops, 1);  // the tenth reading stops the scan

    counters.nReading = 10;
    counters.nMeasureRow = summary;
    linkClosed = false;
    frame();  // ten readings present: the freeze only
    EXPECT_EQ(beeps, 10 + 3);
    EXPECT_EQ(stops, 2);
  }
}

TEST_F(CaptureWindow, HitCountHoldsAtItsLargestValue) {
  single = true;
  counters.nHits = 32766;
  frame();
  frame();
  frame();
  EXPECT_EQ(counters.nHits, 32767);
  EXPECT_EQ(counters.nReading, 1);
  EXPECT_EQ(beeps, 3);
}

TEST(CaptureCounters, StepsAfterTheStopActOnTheLiveCounters) {
  // The stop toggles the scan button; when that runs a Start, it resets the counters, and the
  // count that follows in the same capture starts from there.
  const CaptureInputs in = normalEyeFrame({9, 0, 20, false});
  short nReading = 9, nMeasureRow = 0, nHits = 20;
  bool bFS = false;
  for (const CaptureAction& a : planCapture(in).actions) {
    if (applyCounterAction(a, nReading, nMeasureRow, nHits, bFS)) continue;
    if (a.kind == CaptureAction::StopScan) nReading = nMeasureRow = nHits = 0;
  }
  EXPECT_EQ(nReading, 0);
  EXPECT_EQ(nHits, 1);
}

}  // namespace
