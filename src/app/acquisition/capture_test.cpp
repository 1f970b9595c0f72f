// Tests of the reading capture through the window: frames from the line become readings.
#include "acquisition/reading_values.h"
#include "app/acquisition/acquisition_test_support.h"
#include "app/error_report.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <array>
#include <utility>

namespace {

using acqtest::FrameBytes;
using acqtest::repeated;
using acqtest::WindowOnMemoryLine;

constexpr int kKeyDelete = 46;
const QString kStart = QStringLiteral("&Start Scan");
const QString kStop = QStringLiteral("&Stop Scan");

// The Data text a frame's reading holds: its 500 samples and the 501st point, always 0.
QString dataOf(const QByteArray& frame) {
  std::array<uint8_t, 501> samples{};
  for (int i = 0; i < 500; ++i) samples[i] = uint8_t(frame[i]);
  return waveCsv(samples.data());
}

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setAppTitle(f.profile().sAppTitle);
    f.cmbFld[Cmb::EyeType].setText(QStringLiteral("Normal"));
    w.start();
  }
  int readingRowsFilled() const {
    int rows = 0;
    for (int row = 1; row <= 10; ++row) rows += !f.fgBR.TextMatrix(row, 4).isEmpty();
    return rows;
  }

  WindowOnMemoryLine w;
  frmPatn& f = *w.form;
  const QByteArray frame = FrameBytes::withEchoes({40, 120, 300}).status(5);
};

TEST_F(CaptureTest, FourteenFramesFillTenRowsAndStopTheScan) {
  const QByteArray fifteenth = FrameBytes::withEchoes({40, 120, 300}).set(450, 77).status(5);
  w.receive(repeated(frame, 4));
  EXPECT_EQ(f.nHits, 4);
  EXPECT_EQ(readingRowsFilled(), 0);
  EXPECT_EQ(w.beeps.count, 0);

  w.receive(repeated(frame, 10) + fifteenth);
  EXPECT_EQ(f.nReading, 10);
  EXPECT_EQ(readingRowsFilled(), 10);
  EXPECT_EQ(w.beeps.count, 10);
  for (int row = 1; row <= 10; ++row) {
    EXPECT_EQ(f.fgBR.TextMatrix(row, 4), QStringLiteral("23.22")) << row;
    EXPECT_EQ(f.fgBR.TextMatrix(row, 5), dataOf(frame)) << row;
  }
  EXPECT_EQ(f.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL),
            QStringLiteral("23.22"));  // AVG
  // The fourteenth frame stopped the scan; the fifteenth was drawn but not captured.
  EXPECT_EQ(w.line->takeWritten(), QByteArray(1, 4));
  EXPECT_EQ(f.cmdStartComm.Caption(), kStart);
  EXPECT_EQ(f.lblStatus.Caption(), QStringLiteral("COMM Close"));
  EXPECT_FALSE(f.tmrMain.Enabled());
  EXPECT_EQ(f.bytScan[450], 77);
  EXPECT_EQ(f.nHits, 14);
  EXPECT_EQ(w.reportCount(), 0);
}

TEST_F(CaptureTest, AFreezeDoesNotHoldTheCapture) {
  f.cmdFREEZEDE.setCaption(QStringLiteral("&Freeze"));
  f.cmdFREEZEDE.click();
  ASSERT_EQ(f.cmdFREEZEDE.Caption(), QStringLiteral("De-&Freeze"));
  w.receive(repeated(frame, 14));
  EXPECT_EQ(readingRowsFilled(), 10);
  EXPECT_EQ(f.cmdStartComm.Caption(), kStart);
  EXPECT_EQ(w.line->takeWritten(), QByteArray(1, 4));
}

TEST_F(CaptureTest, SingleReadingRewritesRowOneAndNeverStops) {
  f.cmdStartComm.click();  // Stop, switch to single reading, start again
  f.cmdContOnOff.click();
  w.line->takeWritten();
  w.start();
  const QByteArray longer = FrameBytes::withEchoes({40, 120, 310}).status(5);
  w.receive(repeated(frame, 5));
  EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colAL), QStringLiteral("23.22"));
  for (int n = 0; n < 20; ++n) w.receive(repeated(longer, 2));
  EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colAL), QStringLiteral("23.99"));
  EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colData), dataOf(longer));
  EXPECT_EQ(readingRowsFilled(), 1);
  EXPECT_EQ(f.nReading, 1);
  EXPECT_EQ(w.beeps.count, 41);
  EXPECT_EQ(f.cmdStartComm.Caption(), kStop);
  EXPECT_TRUE(f.MSComm.PortOpen());
  EXPECT_EQ(w.reportCount(), 0);
}

TEST_F(CaptureTest, ManualCaptureTakesOnlyFramesReleasedByTheFsFlag) {
  while (f.cmdAUTOMAN.Caption() != QStringLiteral("M&anual")) f.cmdAUTOMAN.click();
  w.receive(repeated(frame, 4));
  w.receive(frame);  // no FS flag: only counted
  EXPECT_EQ(f.nHits, 5);
  EXPECT_EQ(readingRowsFilled(), 0);

  const QByteArray released = FrameBytes::withEchoes({40, 120, 300}).status(0);
  w.receive(released + frame);  // the capture uses the flag up: the second frame is not taken
  EXPECT_EQ(readingRowsFilled(), 1);
  EXPECT_EQ(f.nReading, 1);
  EXPECT_FALSE(f.bFS);
  EXPECT_EQ(w.beeps.count, 1);
  EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colACD), QStringLiteral("0"));
  EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colLT), QStringLiteral("0"));
  EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colVIT), QStringLiteral("0"));
  EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colAL), QStringLiteral("23.22"));
  EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colData), dataOf(released));
  EXPECT_EQ(w.reportCount(), 0);
}

TEST_F(CaptureTest, DeleteMarksARowThatTheFifthFrameAfterwardsMeasuresAgain) {
  w.receive(repeated(frame, 14));
  ASSERT_EQ(f.cmdStartComm.Caption(), kStart);
  w.line->takeWritten();
  const int beepsBefore = w.beeps.count;

  f.fgBR.setRow(4);
  int key = kKeyDelete;
  f.fgBR_KeyDown(key, 0);
  EXPECT_EQ(f.fgBR.TextMatrix(4, ReadingGrid::colAL), QString());
  ASSERT_EQ(w.line->takeWritten(), QByteArray(1, 5));
  ASSERT_TRUE(f.tmrMain.Enabled());

  const QByteArray again = FrameBytes::withEchoes({40, 120, 310}).status(5);
  w.receive(repeated(again, 4));
  EXPECT_EQ(f.fgBR.TextMatrix(4, ReadingGrid::colAL), QString());
  w.receive(again);
  EXPECT_EQ(f.fgBR.TextMatrix(4, ReadingGrid::colAL), QStringLiteral("23.99"));
  EXPECT_EQ(f.fgBR.TextMatrix(4, ReadingGrid::colData), dataOf(again));
  for (int row : {1, 3, 5, 10}) EXPECT_EQ(f.fgBR.TextMatrix(row, 4), QStringLiteral("23.22"));
  EXPECT_EQ(f.nMeasureRow, 0);
  EXPECT_EQ(w.beeps.count - beepsBefore, 1 + 3);  // the rewrite, then the freeze
  EXPECT_EQ(f.cmdFREEZEDE.Caption(), QStringLiteral("De-Freeze"));
  EXPECT_EQ(f.cmdStartComm.Caption(), kStart);
  EXPECT_EQ(w.line->takeWritten(), QByteArray(1, 4));
  EXPECT_EQ(w.reportCount(), 0);
}

// Ten readings that differ from each other: the third echo of reading n lies at 300 + n.
QByteArray tenDifferentReadings() {
  QByteArray frames;
  for (int n = 0; n < 14; ++n)
    frames += FrameBytes::withEchoes({40, 120, 300 + std::max(0, n - 3)}).status(5).bytes();
  return frames;
}

// What a row of the readings grid holds, every column.
QStringList rowText(const FlexGrid& grid, int row) {
  QStringList cells;
  for (int col = ReadingGrid::colNo; col <= ReadingGrid::colData; ++col)
    cells << grid.TextMatrix(row, col);
  return cells;
}

// After the tenth reading the button reads "&De-Freeze": pressing it measures the selected row
// again from the next frame and stops the link; the other nine readings stay as they were, and
// looking at the graph afterwards changes nothing.
TEST_F(CaptureTest, DeFreezeAfterTenReadingsMeasuresTheSelectedRowAgain) {
  w.receive(tenDifferentReadings());
  ASSERT_EQ(f.nReading, 10);
  ASSERT_EQ(f.cmdStartComm.Caption(), kStart);
  ASSERT_EQ(f.cmdFREEZEDE.Caption(), QStringLiteral("&De-Freeze"));
  w.line->takeWritten();
  f.fgBR.setRow(3);
  std::array<QStringList, 11> before;
  for (int row = 1; row <= 10; ++row) before[row] = rowText(f.fgBR, row);
  const int beepsBefore = w.beeps.count;

  f.cmdFREEZEDE.click();
  EXPECT_EQ(f.cmdFREEZEDE.Caption(), QStringLiteral("&Freeze"));
  EXPECT_EQ(f.nMeasureRow, 3);
  EXPECT_EQ(f.fgBR.TextMatrix(3, ReadingGrid::colAL), QString());
  EXPECT_EQ(w.line->takeWritten(), QByteArray(1, 5));
  EXPECT_EQ(f.cmdStartComm.Caption(), kStop);
  ASSERT_TRUE(f.tmrMain.Enabled());

  const QByteArray again = FrameBytes::withEchoes({40, 120, 320}).status(5);
  const QByteArray later = FrameBytes::withEchoes({40, 120, 330}).status(5);
  w.receive(again + later);
  EXPECT_EQ(f.fgBR.TextMatrix(3, ReadingGrid::colAL), QStringLiteral("24.77"));
  EXPECT_EQ(f.fgBR.TextMatrix(3, ReadingGrid::colData), dataOf(again));
  for (int row = 1; row <= 10; ++row) {
    if (row == 3) continue;
    EXPECT_EQ(rowText(f.fgBR, row), before[row]) << row;
  }
  EXPECT_EQ(f.nMeasureRow, 0);
  EXPECT_EQ(f.nReading, 10);
  EXPECT_EQ(w.beeps.count - beepsBefore, 1 + 3);
  EXPECT_EQ(f.cmdFREEZEDE.Caption(), QStringLiteral("De-Freeze"));
  EXPECT_EQ(f.cmdStartComm.Caption(), kStart);
  EXPECT_EQ(w.line->takeWritten(), QByteArray(1, 4));
  EXPECT_FALSE(f.MSComm.PortOpen());
  EXPECT_FALSE(f.tmrMain.Enabled());
  EXPECT_EQ(f.lblStatus.Caption(), QStringLiteral("COMM Close"));

  // Zoom in and out: the stopped scan stays stopped and keeps its ten readings.
  std::array<QStringList, 11> measured;
  for (int row = 1; row <= 10; ++row) measured[row] = rowText(f.fgBR, row);
  f.Picture1_DblClick();
  f.Picture1_DblClick();
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(rowText(f.fgBR, row), measured[row]) << row;
  EXPECT_EQ(f.cmdStartComm.Caption(), kStart);
  EXPECT_FALSE(f.MSComm.PortOpen());
  EXPECT_TRUE(w.line->takeWritten().isEmpty());
  EXPECT_EQ(w.reportCount(), 0);
}

// A de-freeze of row 2 in the middle of the scan: the scan ends with ten readings, the last of
// them the new measurement of row 2, and the average is taken over all ten.
TEST_F(CaptureTest, AMidScanDeFreezeOfARowEndsWithTenFilledRows) {
  const QByteArray frames = tenDifferentReadings();
  const int frameLength = FrameBytes().bytes().size();
  w.receive(frames.left(qsizetype{9} * frameLength));
  ASSERT_EQ(f.nReading, 5);
  w.line->takeWritten();
  f.fgBR.setRow(2);
  f.cmdFREEZEDE.click();  // right after Start the button de-freezes
  ASSERT_EQ(f.nMeasureRow, 2);
  ASSERT_EQ(f.fgBR.TextMatrix(2, ReadingGrid::colAL), QString());
  ASSERT_EQ(w.line->takeWritten(), QByteArray(1, 5));

  w.receive(frames.mid(qsizetype{9} * frameLength));
  EXPECT_EQ(f.nReading, 10);
  EXPECT_EQ(f.cmdStartComm.Caption(), kStop);  // row 2 is still to be measured
  EXPECT_EQ(f.fgBR.TextMatrix(2, ReadingGrid::colAL), QString());

  const QByteArray again = FrameBytes::withEchoes({40, 120, 320}).status(5);
  w.receive(again);
  EXPECT_EQ(readingRowsFilled(), 10);
  EXPECT_EQ(f.fgBR.TextMatrix(2, ReadingGrid::colData), dataOf(again));
  EXPECT_EQ(f.nMeasureRow, 0);
  EXPECT_EQ(f.cmdFREEZEDE.Caption(), QStringLiteral("De-Freeze"));
  EXPECT_EQ(f.cmdStartComm.Caption(), kStart);
  EXPECT_EQ(w.line->takeWritten(), QByteArray(1, 4));
  // The AVG row is the average of all ten axial lengths.
  double sum = 0;
  for (int row = 1; row <= 10; ++row) sum += f.fgBR.TextMatrix(row, ReadingGrid::colAL).toDouble();
  EXPECT_NEAR(f.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL).toDouble(), sum / 10,
              0.005);
  EXPECT_EQ(w.reportCount(), 0);
}

TEST_F(CaptureTest, AClosedLinkOnlyCopiesTheSelectedAxialLength) {
  w.receive(repeated(frame, 14));
  f.fgBR.setRow(2);
  f.txtALX.setText(QStringLiteral("19.00"));
  const short hits = f.nHits;
  f.disp_chart();  // a redraw after the stop
  EXPECT_EQ(f.txtALX.Text(), QStringLiteral("23.22"));
  EXPECT_EQ(f.nHits, hits);
  EXPECT_EQ(f.nReading, 10);
}

// Looking at the graph during a scan changes no reading: the zoom redraws the last frame only.
TEST_F(CaptureTest, AZoomDuringAScanStoresNothing) {
  w.receive(repeated(frame, 6));
  ASSERT_EQ(f.nReading, 2);
  const short hits = f.nHits;
  f.Picture1_DblClick();
  f.Picture1_DblClick();
  f.disp_chart();
  EXPECT_EQ(f.nReading, 2);
  EXPECT_EQ(f.nHits, hits);
  EXPECT_EQ(w.beeps.count, 2);
  EXPECT_EQ(readingRowsFilled(), 2);

  // The ten readings still come from ten frames of the unit.
  w.receive(repeated(frame, 7));
  EXPECT_EQ(f.nReading, 9);
  EXPECT_EQ(f.cmdStartComm.Caption(), kStop);
  w.receive(frame);
  EXPECT_EQ(f.nReading, 10);
  EXPECT_EQ(w.beeps.count, 10);
  EXPECT_EQ(f.cmdStartComm.Caption(), kStart);
  EXPECT_EQ(w.reportCount(), 0);
}

// K1 and K2 typed without decimals before the first Start: the first calculation rewrites them
// with two decimals, and the scan goes on to its ten readings.
TEST(CaptureWithKeratometry, KTypedBeforeTheFirstStartLeavesTheScanToItsTenReadings) {
  WindowOnMemoryLine w;
  frmPatn& f = *w.form;
  f.Show();
  for (const auto& [field, keys] : {std::pair{Fld::K1, "43"}, std::pair{Fld::K2, "44"}}) {
    f.txtFld[field].SetFocus();
    QTest::keyClicks(f.txtFld[field].widget(), QString::fromLatin1(keys));
  }
  ASSERT_EQ(f.txtFld[Fld::K1].Text(), QStringLiteral("43"));
  ASSERT_EQ(f.txtFld[Fld::K2].Text(), QStringLiteral("44"));
  ASSERT_FALSE(f.bCommStarted);
  w.start();

  w.receive(repeated(FrameBytes::withEchoes({40, 120, 300}).status(5), 14));
  EXPECT_EQ(f.txtFld[Fld::K1].Text(), QStringLiteral("43.00"));
  EXPECT_EQ(f.txtFld[Fld::K2].Text(), QStringLiteral("44.00"));
  EXPECT_EQ(f.nReading, 10);
  int filled = 0;
  for (int row = 1; row <= 10; ++row)
    filled += !f.fgBR.TextMatrix(row, ReadingGrid::colAL).isEmpty();
  EXPECT_EQ(filled, 10);
  EXPECT_EQ(w.beeps.count, 10);
  EXPECT_EQ(f.cmdStartComm.Caption(), kStart);
  EXPECT_EQ(w.line->takeWritten(), QByteArray(1, 4));  // one stop, after the tenth reading
  EXPECT_EQ(w.reportCount(), 0);
}

// The distances a capture writes before the statistics format them.
struct Distances {
  const char* eyeType;
  std::initializer_list<int> echoes;
  const char* acd;
  const char* lt;
  const char* vit;
  const char* al;
};

TEST(CaptureDistances, AsWrittenByTheCapture) {
  for (const Distances& d :
       {Distances{"Normal", {40, 120, 300}, "3.096", "6.192", "13.932", "23.22"},
        Distances{"Pseudo(Silicon)", {40, 300}, "3.054", "0.9", "18.951", "22.905"}}) {
    SCOPED_TRACE(d.eyeType);
    WindowOnMemoryLine w;
    frmPatn& f = *w.form;
    f.cmbFld[Cmb::EyeType].setText(QString::fromLatin1(d.eyeType));
    // A link that runs, but the statistics have never been started: the cells stay as written.
    f.lblStatus.setCaption(QStringLiteral("COMM Read"));
    f.nHits = 4;
    const QByteArray frame = FrameBytes::withEchoes(d.echoes);
    for (int i = 0; i < 500; ++i) f.bytScan[i] = uint8_t(frame[i]);
    f.dispReceivedFrame();
    EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colACD), QString::fromLatin1(d.acd));
    EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colLT), QString::fromLatin1(d.lt));
    EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colVIT), QString::fromLatin1(d.vit));
    EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colAL), QString::fromLatin1(d.al));
    EXPECT_EQ(w.beeps.count, 1);
    EXPECT_EQ(w.reportCount(), 0);
  }
}

TEST_F(CaptureTest, TheStatisticsShowTheNormalExampleWithTwoDecimals) {
  w.receive(repeated(frame, 5));
  EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colACD), QStringLiteral("3.10"));
  EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colLT), QStringLiteral("6.19"));
  EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colVIT), QStringLiteral("13.93"));
  EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colAL), QStringLiteral("23.22"));
}

TEST_F(CaptureTest, DiagnosticsFollowTheChunkTexts) {
  w.receive(frame);
  const QString msg = f.lblMsg.Caption();
  const QRegularExpression pattern(
      QStringLiteral("^Length = 512, ETX Found , Started @ : \\d\\d:\\d\\d:\\d\\d, Ended @ : "
                     "\\d\\d:\\d\\d:\\d\\d$"));
  EXPECT_TRUE(pattern.match(msg).hasMatch()) << msg.toStdString();
  EXPECT_FALSE(f.lblMsg.Visible());
}

TEST(CaptureHits, TheHitCountStopsAtItsLargestValue) {
  WindowOnMemoryLine w;
  frmPatn& f = *w.form;
  f.cmbFld[Cmb::EyeType].setText(QStringLiteral("Normal"));
  f.cmdContOnOff.click();
  w.start();
  f.nHits = 32766;
  const QByteArray frame = FrameBytes::withEchoes({40, 120, 300});
  w.receive(repeated(frame, 3));
  EXPECT_EQ(f.nHits, 32767);
  EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colAL), QStringLiteral("23.22"));  // still capturing
  EXPECT_EQ(w.beeps.count, 3);
}

}  // namespace
