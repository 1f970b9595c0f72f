// Tests of the scan-mode buttons: their caption cycles and the freeze and de-freeze.
#include "app/acquisition/acquisition_test_support.h"

#include <vector>

namespace {

using acqtest::WindowOnMemoryLine;

// Presses the scan-mode buttons of a window joined to an in-memory line and checks captions, the
// grid, the timer and the bytes sent. The click handlers choose their path by comparing captions,
// so a test sets a caption first when it needs a given path. The caption-cycle tests build their
// own window and never start a scan; the freeze tests share a fixture whose scan is already
// running. Reading the written bytes also removes them, so each check sees only what was sent
// since the last one.
QString press(CommandButton& button) {
  button.click();
  return button.Caption();
}

TEST(ScanModeButtons, CaptureModeCyclesByEdition) {
  // The cycle holds the caption expected after each successive press, starting from "&Auto".
  struct Case {
    const EditionProfile* profile;
    std::vector<const char*> cycle;
  };
  // Three presses bring the three-mode edition back to "&Auto"; with two modes the third press
  // lands on "M&anual" again.
  for (const Case& c : {Case{&profiles::VantaroTessel2E, {"&Auto + Save", "M&anual", "&Auto"}},
                        Case{&profiles::VantaroTessel, {"M&anual", "&Auto", "M&anual"}}}) {
    SCOPED_TRACE(c.profile->sDeliverable.toStdString());
    WindowOnMemoryLine w(*c.profile);
    ASSERT_EQ(w.form->cmdAUTOMAN.Caption(), QStringLiteral("&Auto"));
    for (const char* expected : c.cycle)
      EXPECT_EQ(press(w.form->cmdAUTOMAN), QString::fromLatin1(expected));
    // A caption outside the cycle: the 2.0 editions leave it, edition 1.1 goes back to Auto.
    w.form->cmdAUTOMAN.setCaption(QStringLiteral("Other"));
    EXPECT_EQ(press(w.form->cmdAUTOMAN),
              c.profile->bAutoSaveMode ? QStringLiteral("Other") : QStringLiteral("&Auto"));
    EXPECT_EQ(w.reportCount(), 0);
  }
}

TEST(ScanModeButtons, ReadingModeAndProbeModeToggle) {
  WindowOnMemoryLine w;
  frmPatn& f = *w.form;
  f.nMeasureRow = 4;
  EXPECT_EQ(press(f.cmdContOnOff), QStringLiteral("&Conteneous OFF"));
  EXPECT_EQ(f.nMeasureRow, 0);  // single reading drops a pending re-measure
  // Non-zero again, to show that going back to continuous leaves the row alone.
  f.nMeasureRow = 5;
  EXPECT_EQ(press(f.cmdContOnOff), QStringLiteral("&Conteneous ON"));
  EXPECT_EQ(f.nMeasureRow, 5);

  EXPECT_EQ(f.cmdIMMCONTAC.Caption(), QStringLiteral("Contact &ON"));
  EXPECT_EQ(press(f.cmdIMMCONTAC), QStringLiteral("Immersion &ON"));
  EXPECT_EQ(press(f.cmdIMMCONTAC), QStringLiteral("Contact &ON"));
  EXPECT_EQ(w.reportCount(), 0);
}

class FreezeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.start();
    // Filled cells let a test tell a cleared row from an untouched one.
    for (int row = 1; row <= 10; ++row)
      for (int col = 1; col <= 5; ++col) f.fgBR.setTextMatrix(row, col, QStringLiteral("5.00"));
  }
  // Counts the open made by Start too: 1 means no reopen, 2 means one.
  int opens() const { return int(w.line->openedPaths.size()); }

  // Must stay declared before f, which is bound to this window's form during construction.
  WindowOnMemoryLine w;
  frmPatn& f = *w.form;
};

TEST_F(FreezeTest, FreezeOnlyChangesTheCaption) {
  f.cmdFREEZEDE.setCaption(QStringLiteral("&Freeze"));
  // The handler flips the flag before it looks at the caption, so a freeze inverts whatever value
  // was there.
  const bool scanOn = f.bScanOn;
  EXPECT_EQ(press(f.cmdFREEZEDE), QStringLiteral("De-&Freeze"));
  EXPECT_EQ(f.bScanOn, !scanOn);
  EXPECT_EQ(opens(), 1);
  EXPECT_TRUE(w.line->takeWritten().isEmpty());
  EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colACD), QStringLiteral("5.00"));
  EXPECT_TRUE(f.tmrMain.Enabled());
}

TEST_F(FreezeTest, DeFreezeInContinuousModeMeasuresTheSelectedRowAgain) {
  f.cmdFREEZEDE.setCaption(QStringLiteral("&Freeze"));
  // This press freezes, so that the next one takes the de-freeze path.
  press(f.cmdFREEZEDE);
  f.fgBR.setRow(3);
  f.lbl[Lbl::AL].setCaption(QStringLiteral("23.00"));
  f.txtALX.setText(QStringLiteral("23.00"));

  EXPECT_EQ(press(f.cmdFREEZEDE), QStringLiteral("&Freeze"));
  EXPECT_EQ(f.nMeasureRow, 3);
  for (int col = 1; col <= 5; ++col) EXPECT_EQ(f.fgBR.TextMatrix(3, col), QString()) << col;
  EXPECT_EQ(f.fgBR.TextMatrix(2, ReadingGrid::colACD), QStringLiteral("5.00"));
  EXPECT_EQ(f.lbl[Lbl::AL].Caption(), QString());
  EXPECT_EQ(f.txtALX.Text(), QString());
  EXPECT_TRUE(f.bScanOn);
  EXPECT_TRUE(f.bRun);
  // The port was closed, opened again and sent the start command; the scan goes on.
  EXPECT_EQ(opens(), 2);
  EXPECT_TRUE(f.MSComm.PortOpen());
  EXPECT_EQ(w.line->takeWritten(), QByteArray(1, 5));
  EXPECT_EQ(f.cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));
  EXPECT_TRUE(f.tmrMain.Enabled());
  EXPECT_EQ(w.reportCount(), 0);
}

TEST_F(FreezeTest, DeFreezeOnTheAverageRowOnlyMarksIt) {
  // Row 11 is the average row, not a reading row: the handler stores it, then returns before
  // clearing cells or reopening the link.
  f.fgBR.setRow(11);
  // Right after Start the button reads "&De-Freeze": the first press de-freezes.
  EXPECT_EQ(press(f.cmdFREEZEDE), QStringLiteral("&Freeze"));
  EXPECT_EQ(f.nMeasureRow, 11);
  EXPECT_EQ(opens(), 1);
  EXPECT_TRUE(w.line->takeWritten().isEmpty());
  EXPECT_EQ(f.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colNo), QStringLiteral("AVG"));
}

TEST_F(FreezeTest, DeFreezeInSingleModeReopensTheLinkAndKeepsTheGrid) {
  f.cmdContOnOff.click();
  f.fgBR.setRow(3);
  // Set after the mode click, which zeroes it too; the 0 below therefore comes from the de-freeze.
  f.nMeasureRow = 3;
  EXPECT_EQ(press(f.cmdFREEZEDE), QStringLiteral("&Freeze"));
  EXPECT_EQ(f.nMeasureRow, 0);
  EXPECT_EQ(f.fgBR.TextMatrix(3, ReadingGrid::colACD), QStringLiteral("5.00"));
  EXPECT_EQ(opens(), 2);
  EXPECT_EQ(w.line->takeWritten(), QByteArray(1, 5));
}

// After a stop the de-freeze reads again: the reopened link is a running scan, in either mode.
TEST_F(FreezeTest, DeFreezeAfterAStopReadsAgain) {
  // Both passes share one window: the first leaves the scan running in continuous mode, so in the
  // second a single click switches the mode and the next click is again a Stop.
  for (const bool single : {false, true}) {
    SCOPED_TRACE(single ? "single reading" : "continuous");
    if (single) f.cmdContOnOff.click();
    f.cmdStartComm.click();  // Stop
    ASSERT_EQ(f.cmdStartComm.Caption(), QStringLiteral("&Start Scan"));
    // Discards what Stop sent, leaving only the start command to be read below.
    w.line->takeWritten();
    f.fgBR.setRow(2);
    // The first pass ends on "&Freeze"; without this reset the second press would freeze instead.
    f.cmdFREEZEDE.setCaption(QStringLiteral("De-&Freeze"));
    press(f.cmdFREEZEDE);
    EXPECT_TRUE(f.MSComm.PortOpen());
    EXPECT_EQ(w.line->takeWritten(), QByteArray(1, 5));
    EXPECT_EQ(f.cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));
    EXPECT_TRUE(f.tmrMain.Enabled());
    EXPECT_EQ(f.lblStatus.Caption(), QStringLiteral("COMM Send"));
    EXPECT_EQ(f.nMeasureRow, single ? 0 : 2);
    EXPECT_EQ(w.reportCount(), 0);
  }
}

// Nothing to measure again, or a reopen that failed: the stopped scan stays stopped.
TEST_F(FreezeTest, DeFreezeOfAStoppedScanWithoutAReadingRowOrPortReadsNothing) {
  f.cmdStartComm.click();  // Stop
  w.line->takeWritten();
  f.fgBR.setRow(ReadingGrid::rowAVG);
  press(f.cmdFREEZEDE);
  EXPECT_FALSE(f.MSComm.PortOpen());
  EXPECT_EQ(f.cmdStartComm.Caption(), QStringLiteral("&Start Scan"));
  EXPECT_FALSE(f.tmrMain.Enabled());

  f.fgBR.setRow(2);
  w.line->openFails = true;
  // The previous press left "&Freeze", which would skip the reopen under test.
  f.cmdFREEZEDE.setCaption(QStringLiteral("De-&Freeze"));
  press(f.cmdFREEZEDE);
  // The failed open is reported once; the closed port then keeps the caption and timer in their
  // stopped state.
  EXPECT_EQ(w.reportCount(), 1);
  EXPECT_FALSE(f.MSComm.PortOpen());
  EXPECT_EQ(f.cmdStartComm.Caption(), QStringLiteral("&Start Scan"));
  EXPECT_FALSE(f.tmrMain.Enabled());
}

}  // namespace
