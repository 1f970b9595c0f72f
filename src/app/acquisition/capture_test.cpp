// Tests of the reading capture through the window: frames from the line become readings.
#include "acquisition/reading_values.h"
#include "app/acquisition/acquisition_test_support.h"
#include "app/error_report.h"

#include <QRegularExpression>

#include <array>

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
    f.disp_chart();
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
