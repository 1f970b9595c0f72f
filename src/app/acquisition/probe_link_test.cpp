// Tests of the probe link: Start, Stop, their failures, and the window close.
#include "app/acquisition/acquisition_test_support.h"
#include "app/error_report.h"
#include "tests/support/pty_probe_test_support.h"

namespace {

using acqtest::WindowOnMemoryLine;

// Drives the form's Start, Stop and window close, and checks which bytes reach the probe, which
// boxes are shown and what state the form is left in. The first test runs on a pseudo-terminal, so
// the port settings can be read back from the system; the others use a memory line whose device
// can be absent or refuse to open. Start opens the port and sends ENQ (byte 5); Stop, on the same
// button, sends EOT (byte 4) and closes it. Reading the sent bytes also removes them, so those
// checks depend on the order of the calls.
const QString kStart = QStringLiteral("&Start Scan");
// The caption is state as well as text: tmrMain_Timer compares it with this exact string,
// ampersand included, to decide whether a scan is running.
const QString kStop = QStringLiteral("&Stop Scan");

class ProbeLinkTest : public ::testing::Test {
 protected:
  // Error reports end with a location that begins with the application title, so the title must be
  // set before a test compares a report's text.
  void SetUp() override { setAppTitle(w.form->profile().sAppTitle); }
  frmPatn& form() { return *w.form; }
  WindowOnMemoryLine w;
};

TEST(ProbeLinkPty, StartConfiguresTheLineAndSendsEnqStopSendsEot) {
  QTemporaryDir dir;
  ScriptedMessages messages;
  PtyProbe probe(dir.path());
  // The form gets the same directory as the probe. Locals are destroyed in reverse order, so the
  // form goes before the probe and the directory.
  frmPatn form(profiles::VantaroTessel2E, dir.path());

  form.cmdStartComm.click();
  EXPECT_EQ(probe.received(), QByteArray(1, 5));
  const termios t = probe.lineSettings();
  EXPECT_EQ(::cfgetospeed(&t), speed_t(B115200));
  EXPECT_EQ(::cfgetispeed(&t), speed_t(B115200));
  // CSIZE is a mask of several bits, so the masked value is compared with CS8; testing for
  // non-zero would also accept other sizes. The flags below are single bits, and a clear CSTOPB
  // means one stop bit.
  EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
  EXPECT_FALSE(t.c_cflag & PARENB);
  EXPECT_FALSE(t.c_cflag & CSTOPB);
  EXPECT_FALSE(t.c_cflag & CRTSCTS);
  EXPECT_FALSE(t.c_iflag & (IXON | IXOFF));
  EXPECT_EQ(form.cmdStartComm.Caption(), kStop);
  EXPECT_EQ(form.lblStatus.Caption(), QStringLiteral("COMM Send"));
  EXPECT_EQ(form.lblStatus.ForeColor(), OleColors::kBlue);
  EXPECT_EQ(form.cmdFREEZEDE.Caption(), QStringLiteral("&De-Freeze"));
  EXPECT_TRUE(form.tmrMain.Enabled());
  EXPECT_TRUE(form.bCommStarted);

  form.cmdStartComm.click();
  // Just the EOT is expected, because the check after Start has already taken the ENQ.
  EXPECT_EQ(probe.received(), QByteArray(1, 4));
  EXPECT_FALSE(form.MSComm.PortOpen());
  EXPECT_FALSE(form.tmrMain.Enabled());
  EXPECT_EQ(form.cmdStartComm.Caption(), kStart);
  EXPECT_EQ(form.lblStatus.Caption(), QStringLiteral("COMM Close"));
  EXPECT_EQ(form.lblStatus.ForeColor(), OleColors::kRed);
  EXPECT_TRUE(form.bCommStarted);  // nothing clears it
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ProbeLinkTest, StartClearsTheExaminationOnlyInContinuousMode) {
  for (const bool single : {false, true}) {
    SCOPED_TRACE(single ? "single" : "continuous");
    WindowOnMemoryLine v;
    frmPatn& f = *v.form;
    // A new window is in continuous mode; one click switches it to single readings.
    if (single) f.cmdContOnOff.click();
    for (int row = 1; row <= 10; ++row)
      for (int col = 1; col <= 5; ++col) f.fgBR.setTextMatrix(row, col, QStringLiteral("7"));
    for (FlexGrid& grid : f.fgIOL1)
      for (int row = 1; row < grid.Rows(); ++row) grid.setTextMatrix(row, 1, QStringLiteral("8"));
    f.txtALX.setText(QStringLiteral("23.00"));
    // Draws on the picture so that clearing it changes the image. Picture2 is not drawn on, so the
    // check below relies on its initial content differing from what a continuous Start leaves.
    f.Picture1.Line(0, 0, 500, 320, OleColors::kWhite);
    const QImage picture1 = f.Picture1.image();
    const QImage picture2 = f.Picture2.image();
    // These start values differ from the expected ones, so a reset that was skipped shows up. They
    // are reset in both modes, unlike the grids and pictures.
    f.nReading = 3;
    f.nMeasureRow = 2;
    f.nHits = 9;
    f.bFS = true;
    f.txtRecieve.setText(QStringLiteral("old"));

    v.start();
    EXPECT_EQ(f.nReading, 0);
    EXPECT_EQ(f.nMeasureRow, 0);
    EXPECT_EQ(f.nHits, 0);
    EXPECT_FALSE(f.bFS);
    EXPECT_TRUE(f.bRun);
    EXPECT_TRUE(f.bScanOn);
    EXPECT_EQ(f.txtRecieve.Text(), QString());
    const QString kept = single ? QStringLiteral("7") : QString();
    EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colACD), kept);
    EXPECT_EQ(f.fgBR.TextMatrix(10, ReadingGrid::colData), kept);
    EXPECT_EQ(f.fgIOL1[0].TextMatrix(IolGrid::rowTarget, IolGrid::colREF),
              single ? QStringLiteral("8") : QString());
    EXPECT_EQ(f.fgIOL1[1].TextMatrix(9, IolGrid::colREF), single ? QStringLiteral("8") : QString());
    EXPECT_EQ(f.txtALX.Text(), single ? QStringLiteral("23.00") : QString());
    // Checks both directions: in single mode the image must equal the snapshot, in continuous mode
    // it must differ.
    EXPECT_EQ(f.Picture1.image() == picture1, single);
    EXPECT_EQ(f.Picture2.image() == picture2, single);
    EXPECT_EQ(v.reportCount(), 0);
  }
}

// How a Start whose port cannot be used ends, and the Stop that follows it.
struct FailedStart {
  const char* name;
  // Run before the Start click. A plain function pointer is enough because the lambdas capture
  // nothing.
  void (*arrange)(WindowOnMemoryLine&);
  const char* text;
  const char* title;
};

const FailedStart kFailedStarts[] = {
    {"port number 21",
     [](WindowOnMemoryLine& w) {
       w.form->cmbPort.AddItem(QStringLiteral("21"));
       w.form->cmbPort.setText(QStringLiteral("21"));
     },
     "Hardware Error, Check the Hardware Connection", "Hardware Error"},
    {"no device at the port", [](WindowOnMemoryLine& w) { w.line->present = false; },
     "Hardware Error, Check the Hardware Connection", "Hardware Error"},
    {"device refuses to open", [](WindowOnMemoryLine& w) { w.line->openFails = true; },
     "Check Hardware, Hardware Connection is broken", "Hardware Failure"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailedStart; without it a failing case is printed as raw bytes.
void PrintTo(const FailedStart& c, std::ostream* os) { *os << c.name; }

class FailedStartTest : public ::testing::TestWithParam<FailedStart> {};

TEST_P(FailedStartTest, EndsStartWithItsBoxAndTheNextPressCompletesTheStop) {
  WindowOnMemoryLine w;
  frmPatn& f = *w.form;
  setAppTitle(f.profile().sAppTitle);
  GetParam().arrange(w);
  f.txtRecieve.setText(QStringLiteral("log"));
  f.nHits = 6;

  f.cmdStartComm.click();
  // ASSERT rather than EXPECT, because the first box is indexed next and the list could be empty.
  ASSERT_EQ(w.reportCount(), 1);
  // A reference into the list of boxes, so it must not be used once that list is cleared for the
  // Stop below.
  const MessageRequest& box = w.messages.shown[0];
  EXPECT_EQ(box.text, QString::fromLatin1(GetParam().text));
  EXPECT_EQ(box.title, QString::fromLatin1(GetParam().title));
  EXPECT_EQ(box.icon(), MsgBoxStyle::vbCritical);
  EXPECT_EQ(box.buttonSet(), MsgBoxStyle::vbOKOnly);
  // The caption stays on Stop although no port was opened, which is why the next press is handled
  // as a Stop.
  EXPECT_EQ(f.cmdStartComm.Caption(), kStop);
  EXPECT_EQ(f.nHits, 0);
  EXPECT_TRUE(f.bRun);
  EXPECT_TRUE(f.bScanOn);
  EXPECT_EQ(f.lblStatus.Caption(), QStringLiteral("COMM Close"));
  EXPECT_EQ(f.lblStatus.ForeColor(), OleColors::kRed);
  EXPECT_FALSE(f.MSComm.PortOpen());
  EXPECT_FALSE(f.tmrMain.Enabled());
  EXPECT_FALSE(f.bCommStarted);
  // The failure ends Start partway: the hit count is already reset, but the log, which a
  // successful Start empties, is kept.
  EXPECT_EQ(f.txtRecieve.Text(), QStringLiteral("log"));

  // Stop on the closed port: the refused EOT is reported on its line, and the stop completes.
  w.messages.shown.clear();
  f.cmdStartComm.click();
  ASSERT_EQ(w.reportCount(), 1);
  EXPECT_TRUE(w.messages.shown[0].text.endsWith(
      QStringLiteral("\r\nin Vantaro Tessel2E.frmPatn.cmdStart_Comm at line 620")))
      << w.messages.shown[0].text.toStdString();
  EXPECT_EQ(w.messages.shown[0].title, QStringLiteral("Vantaro Tessel2E"));
  EXPECT_EQ(w.messages.shown[0].icon(), 0);
  EXPECT_EQ(f.cmdStartComm.Caption(), kStart);
  EXPECT_FALSE(f.bScanOn);
  EXPECT_EQ(f.txtRecieve.Text(), QString());
  // Covers both presses: neither the ENQ nor the refused EOT reached the line.
  EXPECT_TRUE(w.line->takeWritten().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ports, FailedStartTest, ::testing::ValuesIn(kFailedStarts),
                         [](const auto& info) {
                           QString name = QString::fromLatin1(info.param.name);
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "port number 21" becomes "port_number_21". The names must
                           // also stay unique.
                           name.replace(QLatin1Char(' '), QLatin1Char('_'));
                           return name.toStdString();
                         });

TEST_F(ProbeLinkTest, RefusedSettingsAreReportedAndTheStartGoesOn) {
  form().cmbStopBit.setText(QStringLiteral("0"));
  form().cmdStartComm.click();
  ASSERT_EQ(w.reportCount(), 1);
  EXPECT_TRUE(w.messages.shown[0].text.endsWith(
      QStringLiteral("in Vantaro Tessel2E.frmPatn.cmdStart_Comm at line 480")));
  EXPECT_TRUE(form().MSComm.PortOpen());
  EXPECT_EQ(w.line->takeWritten(), QByteArray(1, 5));
  EXPECT_EQ(form().lblStatus.Caption(), QStringLiteral("COMM Send"));
}

TEST_F(ProbeLinkTest, StartTakesTheSettingsListsAndReopensAnOpenPort) {
  form().cmbBaudRate.setText(QStringLiteral("9600"));
  form().cmbParity.setText(QStringLiteral("EVEN"));
  form().cmbDataBit.setText(QStringLiteral("7"));
  // A de-freeze may have left the port open while stopped.
  form().Start_Comm();
  ASSERT_TRUE(form().MSComm.PortOpen());
  EXPECT_EQ(w.line->takeWritten(), QByteArray(1, 5));
  // The parity is passed on as its first letter, so EVEN gives E; the final 1 is the stop bit
  // setting, left as it was.
  EXPECT_EQ(form().MSComm.Settings(), QStringLiteral("9600,E,7,1"));

  w.start();
  // One opening by Start_Comm and one by the Start, so the already open port was closed and opened
  // again.
  EXPECT_EQ(w.line->openedPaths.size(), 2);
  EXPECT_EQ(w.line->settings.baudRate, 9600);
  EXPECT_EQ(w.line->settings.dataBits, 7);
  EXPECT_EQ(w.line->settings.parity, SerialSettings::Parity::Even);
  EXPECT_EQ(w.line->handshaking, 0);
  EXPECT_EQ(w.reportCount(), 0);
}

TEST_F(ProbeLinkTest, StartCommLeavesTheScanStateAndReportsItsOwnFailures) {
  form().lblStatus.setForeColor(OleColors::kGreen);
  form().Start_Comm();
  EXPECT_EQ(form().cmdStartComm.Caption(), kStart);
  EXPECT_FALSE(form().tmrMain.Enabled());
  EXPECT_TRUE(form().bCommStarted);
  EXPECT_EQ(form().lblStatus.Caption(), QStringLiteral("COMM Send"));
  EXPECT_EQ(form().lblStatus.ForeColor(), OleColors::kBlue);
  // In MSComm, a length of 0 makes Input return everything waiting, which lets one timer tick take
  // the whole chunk.
  EXPECT_EQ(form().MSComm.InputLen(), 0);

  struct Case {
    void (*arrange)(MemorySerialLine&);
    const char* title;
  };
  // The type is spelled out on the elements because a range-for cannot deduce one from bare nested
  // braces.
  for (const Case& c :
       {Case{[](MemorySerialLine& l) { l.present = false; }, "Hardware Error"},
        Case{[](MemorySerialLine& l) { l.openFails = true; }, "Hardware Failure"}}) {
    // A new window per case, so a failed open leaves nothing behind for the next one.
    WindowOnMemoryLine v;
    c.arrange(*v.line);
    v.form->Start_Comm();
    ASSERT_EQ(v.reportCount(), 1);
    EXPECT_EQ(v.messages.shown[0].title, QString::fromLatin1(c.title));
    EXPECT_EQ(v.form->lblStatus.Caption(), QStringLiteral("COMM Close"));
    // The label of this window was never coloured here, so green is what a new window starts with.
    EXPECT_EQ(v.form->lblStatus.ForeColor(), OleColors::kGreen);  // unchanged
    EXPECT_FALSE(v.form->bCommStarted);
    // True even though the port never opened, so this flag alone does not show that the link is
    // up.
    EXPECT_TRUE(v.form->bScanOn);
  }

  // Any other failure is the standard report of Start_Comm at line 0, and it goes on.
  WindowOnMemoryLine v;
  setAppTitle(v.form->profile().sAppTitle);
  v.form->cmbStopBit.setText(QStringLiteral("0"));
  v.form->Start_Comm();
  ASSERT_EQ(v.reportCount(), 1);
  EXPECT_TRUE(v.messages.shown[0].text.endsWith(
      QStringLiteral("in Vantaro Tessel2E.frmPatn.Start_Comm at line 0")));
  EXPECT_TRUE(v.form->MSComm.PortOpen());
}

TEST_F(ProbeLinkTest, ClosingTheWindowStopsTheUnitOnlyWhenThePortIsOpen) {
  form().Form_Unload();
  EXPECT_TRUE(w.line->takeWritten().isEmpty());

  w.start();
  form().Form_Unload();
  // A lone EOT: the ENQ was already taken inside start().
  EXPECT_EQ(w.line->takeWritten(), QByteArray(1, 4));
  EXPECT_FALSE(form().MSComm.PortOpen());
  EXPECT_FALSE(form().tmrMain.Enabled());
  // Counts both unloads. A Stop on a closed port reports the refused EOT, so closing the window
  // must check the port before sending.
  EXPECT_EQ(w.reportCount(), 0);
}

}  // namespace
