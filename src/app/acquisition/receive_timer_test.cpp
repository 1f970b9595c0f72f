// Tests of the receive timer: what one tick makes of the bytes the probe has sent.
#include "app/acquisition/acquisition_test_support.h"
#include "app/error_report.h"

#include <QTest>

#include <algorithm>

namespace {

using acqtest::FrameBytes;
using acqtest::WindowOnMemoryLine;

class ReceiveTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setAppTitle(w.form->profile().sAppTitle);
    w.start();
  }
  frmPatn& form() { return *w.form; }
  WindowOnMemoryLine w;
};

TEST_F(ReceiveTimerTest, EachFrameOfAChunkIsStoredAndDrawnInOrder) {
  form().bytScan[500] = 7;
  const QByteArray first = FrameBytes().set(0, 11).set(499, 12).status(0);
  const QByteArray second = FrameBytes().set(0, 21).set(499, 22).status(5);
  w.receive(first + second);

  EXPECT_EQ(form().lblMsg.Caption().count(QStringLiteral(", ETX Found ")), 2);
  EXPECT_EQ(form().lblMsg.Caption().count(QStringLiteral(", Started @ : ")), 2);
  EXPECT_EQ(form().lblMsg.Caption().count(QStringLiteral(", Ended @ : ")), 2);
  EXPECT_TRUE(
      form().lblMsg.Caption().startsWith(QStringLiteral("Length = 1024, ETX Found , Started @ : ")))
      << form().lblMsg.Caption().toStdString();
  EXPECT_EQ(form().bytScan[0], 21);
  EXPECT_EQ(form().bytScan[499], 22);
  EXPECT_EQ(form().bytScan[500], 7);  // never written by the receiver
  // The first frame's status 0 holds the flag for the rest of the tick.
  EXPECT_TRUE(form().bFS);
  EXPECT_TRUE(form().lblFS.Visible());
  EXPECT_EQ(form().lblStatus.Caption(), QStringLiteral("COMM Read"));
  EXPECT_EQ(form().lblStatus.ForeColor(), OleColors::kGreen);
  EXPECT_EQ(w.reportCount(), 0);

  // The next tick with data clears the flag before its frames.
  w.receive(FrameBytes().status(9));
  EXPECT_FALSE(form().bFS);
  EXPECT_FALSE(form().lblFS.Visible());
}

TEST_F(ReceiveTimerTest, AShortChunkOrAPartialFrameStoresNothing) {
  form().bFS = true;
  form().bytScan[0] = 42;
  w.receive(QByteArray(499, 'x'));
  EXPECT_EQ(form().lblStatus.Caption(), QStringLiteral("COMM Read"));
  EXPECT_FALSE(form().bFS);
  EXPECT_EQ(form().lblMsg.Caption(), QStringLiteral("Length = 499"));
  EXPECT_EQ(form().bytScan[0], 42);
}

TEST_F(ReceiveTimerTest, AFrameSplitOverTicksIsReadWhenItsEndArrives) {
  form().bytScan[0] = 42;
  const QByteArray frame = FrameBytes().set(0, 9).set(499, 8).status(0);
  w.receive(frame.left(300));
  EXPECT_EQ(form().bytScan[0], 42);
  EXPECT_EQ(form().lblMsg.Caption(), QStringLiteral("Length = 300"));
  w.receive(frame.mid(300, 100));
  EXPECT_EQ(form().lblMsg.Caption(), QStringLiteral("Length = 400"));
  w.receive(frame.mid(400));
  EXPECT_EQ(form().bytScan[0], 9);
  EXPECT_EQ(form().bytScan[499], 8);
  EXPECT_TRUE(form().bFS);
  EXPECT_TRUE(form().lblMsg.Caption().startsWith(QStringLiteral("Length = 512, ETX Found ")));
  // The log keeps the chunks as they came.
  EXPECT_EQ(form().txtRecieve.Text(),
            QString::fromLatin1(frame.left(300) + "\r\n" + frame.mid(300, 100) + "\r\n" +
                                frame.mid(400) + "\r\n"));
  EXPECT_EQ(w.reportCount(), 0);
}

// The start of a frame from before a stop, a close or a reopen never completes a frame.
TEST(ReceiveTimerTail, StopStartCloseAndReopenDropTheUnfinishedFrame) {
  const QByteArray frame = FrameBytes().set(0, 9);
  struct Case {
    const char* name;
    void (*between)(WindowOnMemoryLine&);
  };
  const Case cases[] = {
      {"Stop, then Start",
       [](WindowOnMemoryLine& w) {
         w.form->cmdStartComm.click();
         w.line->takeWritten();
         w.start();
       }},
      {"a stopped tick, then Start",
       [](WindowOnMemoryLine& w) {
         w.form->cmdStartComm.setCaption(QStringLiteral("&Start Scan"));
         w.form->tmrMain.fire();
         w.start();
       }},
      {"the de-freeze's reopen", [](WindowOnMemoryLine& w) { w.form->cmdFREEZEDE.click(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowOnMemoryLine w;
    w.start();
    w.receive(frame.left(300));
    c.between(w);
    w.form->bytScan[0] = 42;  // a continuous start and a re-measure drop the last frame
    ASSERT_TRUE(w.form->tmrMain.Enabled());
    ASSERT_EQ(w.form->cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));
    w.receive(frame.mid(300));
    EXPECT_EQ(w.form->bytScan[0], 42);
    w.receive(FrameBytes().set(0, 7));
    EXPECT_EQ(w.form->bytScan[0], 7);
    EXPECT_EQ(w.reportCount(), 0);
  }
}

// A probe on a real line at 115200 baud: about 115 bytes reach each 10 ms tick.
TEST(ReceiveTimerLineRate, AContinuousScanAtTheLineRateGivesTenReadings) {
  WindowOnMemoryLine w;
  frmPatn& f = *w.form;
  f.cmbFld[Cmb::EyeType].setText(QStringLiteral("Normal"));
  w.start();
  QByteArray stream;
  for (int n = 0; n < 16; ++n)
    stream += FrameBytes::withEchoes({40, 120, 300 + n % 3}).status(n % 5 == 0 ? 0 : 5).bytes();
  for (qsizetype at = 0; at < stream.size() && f.tmrMain.Enabled(); at += 115)
    w.receive(stream.mid(at, 115));
  EXPECT_EQ(f.nReading, 10);
  for (int row = 1; row <= 10; ++row)
    EXPECT_EQ(f.fgBR.TextMatrix(row, ReadingGrid::colData).count(QLatin1Char(',')), 500) << row;
  // The fifth frame's third echo is at 301, the sixth's at 302.
  EXPECT_EQ(f.fgBR.TextMatrix(1, ReadingGrid::colAL), QStringLiteral("23.30"));
  EXPECT_EQ(f.fgBR.TextMatrix(2, ReadingGrid::colAL), QStringLiteral("23.37"));
  EXPECT_EQ(w.beeps.count, 10);
  EXPECT_EQ(f.cmdStartComm.Caption(), QStringLiteral("&Start Scan"));
  EXPECT_EQ(w.line->takeWritten(), QByteArray(1, 4));
  EXPECT_FALSE(f.MSComm.PortOpen());
  EXPECT_EQ(w.reportCount(), 0);
}

TEST_F(ReceiveTimerTest, ABlankChunkChangesNothing) {
  form().bFS = true;
  w.receive(QByteArray("    "));
  EXPECT_EQ(form().lblStatus.Caption(), QStringLiteral("COMM Send"));
  EXPECT_TRUE(form().bFS);
  EXPECT_EQ(form().txtRecieve.Text(), QString());
}

// A chunk that begins with the tail of a frame: the 2.0 editions drop it whole.
TEST(ReceiveTimerEditions, AChunkWithAnEarlyEtxYieldsFramesOnlyInEdition11) {
  for (const EditionProfile* profile : {&profiles::VantaroTessel2E, &profiles::VantaroTessel}) {
    SCOPED_TRACE(profile->sDeliverable.toStdString());
    WindowOnMemoryLine w(*profile);
    w.start();
    w.form->bytScan[0] = 42;
    w.receive(QByteArray(299, 'x') + acqtest::kEtx + FrameBytes().set(0, 9).bytes());
    EXPECT_EQ(w.form->bytScan[0], profile->bEarlyEtxCut ? 42 : 9);
    EXPECT_EQ(w.form->lblStatus.Caption(), QStringLiteral("COMM Read"));
    EXPECT_EQ(w.reportCount(), 0);
  }
}

TEST(ReceiveTimerEditions, OnlyTheEditionsWithDiagnosticsWriteTheMessageLabel) {
  for (const EditionProfile* profile : {&profiles::VantaroTessel2E, &profiles::VantaroTessel}) {
    SCOPED_TRACE(profile->sDeliverable.toStdString());
    WindowOnMemoryLine w(*profile);
    w.start();
    const QString before = w.form->lblMsg.Caption();
    w.receive(FrameBytes().set(0, 9));
    ASSERT_EQ(w.form->bytScan[0], 9);
    if (profile->bDiagnostics)
      EXPECT_TRUE(w.form->lblMsg.Caption().startsWith(QStringLiteral("Length = 512, ETX Found ")));
    else
      EXPECT_EQ(w.form->lblMsg.Caption(), before);
    EXPECT_FALSE(w.form->lblMsg.Visible());
  }
}

TEST_F(ReceiveTimerTest, AStoppedTickClosesTheLink) {
  form().txtRecieve.setText(QStringLiteral("log"));
  form().cmdStartComm.setCaption(QStringLiteral("&Start Scan"));
  w.receive(FrameBytes().set(0, 9));
  EXPECT_FALSE(form().MSComm.PortOpen());
  EXPECT_FALSE(form().tmrMain.Enabled());
  EXPECT_EQ(form().lblStatus.Caption(), QStringLiteral("COMM Close"));
  EXPECT_EQ(form().lblStatus.ForeColor(), OleColors::kRed);
  EXPECT_EQ(form().txtRecieve.Text(), QString());
  EXPECT_NE(form().bytScan[0], 9);
  EXPECT_TRUE(w.line->takeWritten().isEmpty());  // no stop command from the tick
  EXPECT_EQ(w.reportCount(), 0);
}

TEST_F(ReceiveTimerTest, TheReceiveLogKeepsOnlyTheLatestChunks) {
  form().cmdContOnOff.click();  // single reading: the scan never stops by itself
  w.receive(QByteArray(600, 'a'));
  w.receive(QByteArray(600, 'b'));
  EXPECT_EQ(form().txtRecieve.Text(),
            QByteArray(600, 'a') + "\r\n" + QByteArray(600, 'b') + "\r\n");

  const QByteArray frame = FrameBytes::withEchoes({40, 120, 300}).set(510, 'z');
  for (int tick = 0; tick < 200; ++tick) w.receive(frame);
  const QString log = form().txtRecieve.Text();
  EXPECT_LE(log.size(), 64 * 1024);
  EXPECT_GE(log.size(), 64 * 1024 - 2);  // a line break is never split
  EXPECT_TRUE(log.endsWith(QStringLiteral("z\x03\r\n")));
  EXPECT_EQ(w.reportCount(), 0);

  form().cmdStartComm.click();  // Stop empties it
  EXPECT_EQ(form().txtRecieve.Text(), QString());
}

// The link as Stop leaves it, but without the stop command: nothing answers behind the port.
void expectStoppedWithoutStopCommand(WindowOnMemoryLine& w) {
  const frmPatn& f = *w.form;
  EXPECT_EQ(f.cmdStartComm.Caption(), QStringLiteral("&Start Scan"));
  EXPECT_EQ(f.lblStatus.Caption(), QStringLiteral("COMM Close"));
  EXPECT_EQ(f.lblStatus.ForeColor(), OleColors::kRed);
  EXPECT_FALSE(f.MSComm.PortOpen());
  EXPECT_FALSE(f.tmrMain.Enabled());
  EXPECT_FALSE(f.bScanOn);
  EXPECT_TRUE(w.line->takeWritten().isEmpty());
}

// Answers every box after letting the event loop run, as an operator who reads it does.
class SlowOperator : public ScriptedMessages {
 public:
  int show(const MessageRequest& request) override {
    const int answer = ScriptedMessages::show(request);
    QTest::qWait(150);
    return answer;
  }
};

// An unplugged probe: one report, then the link is stopped so that the operator can start again.
TEST(ReceiveTimerUnplugged, OneReportThenTheLinkIsStopped) {
  for (const EditionProfile* profile : {&profiles::VantaroTessel2E, &profiles::VantaroTessel}) {
    SCOPED_TRACE(profile->sDeliverable.toStdString());
    WindowOnMemoryLine w(*profile);
    setAppTitle(profile->sAppTitle);
    w.start();
    SlowOperator operatorAtTheBox;
    w.line->vanish();
    // The real timer ticks until the lost port stops the link; its box holds the ticks meanwhile.
    frmPatn& f = *w.form;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.tmrMain.Enabled(); }, 10000));

    ASSERT_EQ(operatorAtTheBox.shown.size(), 1u);
    const QString where = QStringLiteral("in %1.frmPatn.tmrMain_Timer at line %2")
                              .arg(profile->sAppTitle)
                              .arg(profile->bReceiveLineNumbers ? 30 : 0);
    EXPECT_TRUE(operatorAtTheBox.shown[0].text.endsWith(where))
        << operatorAtTheBox.shown[0].text.toStdString();
    expectStoppedWithoutStopCommand(w);

    // Plugged back in, Start opens it again.
    w.line->present = true;
    w.start();
    w.receive(FrameBytes().set(0, 9));
    EXPECT_EQ(f.bytScan[0], 9);
    EXPECT_EQ(operatorAtTheBox.shown.size(), 1u);
  }
}

// A de-freeze whose reopen fails leaves the scan running on a closed port: the next tick reports
// that once and stops the link, instead of a report every 10 ms.
TEST_F(ReceiveTimerTest, AScanLeftOnAClosedPortIsStoppedAfterOneReport) {
  w.line->openFails = true;
  form().cmdFREEZEDE.click();  // de-freeze right after Start: the reopen fails
  ASSERT_EQ(w.reportCount(), 1);
  EXPECT_EQ(w.messages.shown[0].title, QStringLiteral("Hardware Failure"));
  ASSERT_FALSE(form().MSComm.PortOpen());
  ASSERT_TRUE(form().tmrMain.Enabled());

  form().tmrMain.fire();
  form().tmrMain.fire();
  ASSERT_EQ(w.reportCount(), 2);
  EXPECT_TRUE(w.messages.shown[1].text.endsWith(
      QStringLiteral("in Vantaro Tessel2E.frmPatn.tmrMain_Timer at line 30")));
  EXPECT_EQ(form().cmdStartComm.Caption(), QStringLiteral("&Start Scan"));
  EXPECT_FALSE(form().tmrMain.Enabled());
  EXPECT_EQ(form().lblStatus.Caption(), QStringLiteral("COMM Close"));
}

}  // namespace

namespace {

using acqtest::LinkClockShift;
using acqtest::OperatorAtTheBox;
using namespace std::chrono_literals;

const QString kNoAnswer = QStringLiteral(
    "The probe unit does not answer on port 1 (/dev/ttyS0).\r\nCheck that it is switched on and "
    "connected to this port, or choose its port in the Settings.");

// The ways the receive timer starts reading a newly opened link.
struct LinkStart {
  const char* name;
  void (*start)(WindowOnMemoryLine&);
};
const LinkStart kLinkStarts[] = {
    {"Start", [](WindowOnMemoryLine& w) { w.start(); }},
    {"the Delete key",
     [](WindowOnMemoryLine& w) {
       w.form->fgBR.setRow(4);
       int key = 46;
       w.form->fgBR_KeyDown(key, 0);
     }},
    {"a de-freeze of a stopped scan",
     [](WindowOnMemoryLine& w) {
       w.start();
       w.form->cmdStartComm.click();  // Stop
       w.form->fgBR.setRow(2);
       w.form->cmdFREEZEDE.setCaption(QStringLiteral("De-&Freeze"));
       w.form->cmdFREEZEDE.click();
     }},
};

// A port with nothing behind it that answers: after five seconds without a byte, one box names
// the port, and the link is stopped as for an unplugged probe.
TEST(SilentProbe, FiveSecondsWithoutAByteGiveOneBoxAndStopTheLink) {
  for (const LinkStart& how : kLinkStarts) {
    SCOPED_TRACE(how.name);
    LinkClockShift clock;
    WindowOnMemoryLine w;
    frmPatn& f = *w.form;
    how.start(w);
    ASSERT_TRUE(f.tmrMain.Enabled());
    ASSERT_EQ(f.cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));
    w.line->takeWritten();
    ASSERT_EQ(w.reportCount(), 0);

    clock.advance(4s);  // the rest of the five seconds is the margin of a slow machine
    f.tmrMain.fire();
    EXPECT_EQ(w.reportCount(), 0);
    EXPECT_TRUE(f.tmrMain.Enabled());

    clock.advance(1s);
    f.tmrMain.fire();
    ASSERT_EQ(w.reportCount(), 1);
    EXPECT_EQ(w.messages.shown[0].text, kNoAnswer);
    EXPECT_EQ(w.messages.shown[0].title, QStringLiteral("Hardware Failure"));
    EXPECT_EQ(w.messages.shown[0].icon(), MsgBoxStyle::vbCritical);
    expectStoppedWithoutStopCommand(w);

    clock.advance(10s);
    f.tmrMain.fire();
    EXPECT_EQ(w.reportCount(), 1);

    // Start reads the port again, and gives the unit its own five seconds.
    w.start();
    clock.advance(4s);
    w.receive(FrameBytes().set(0, 9));
    EXPECT_EQ(f.bytScan[0], 9);
    EXPECT_EQ(w.reportCount(), 1);
  }
}

// Any byte in time is an answer, also one that the next tick only reads after the five seconds.
TEST(SilentProbe, BytesThatCameInTimeAreNoFault) {
  struct Case {
    const char* name;
    void (*bytesInTime)(WindowOnMemoryLine&, LinkClockShift&);
  };
  const Case cases[] = {
      {"read by their tick",
       [](WindowOnMemoryLine& w, LinkClockShift& clock) {
         clock.advance(1s);
         w.receive(QByteArray(1, '\x7f'));
       }},
      {"read by a tick that came late",
       [](WindowOnMemoryLine& w, LinkClockShift& clock) {
         clock.advance(4s);
         w.line->inject(FrameBytes().set(0, 9));
         clock.advance(3s);
         w.form->tmrMain.fire();
         EXPECT_EQ(w.form->bytScan[0], 9);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkClockShift clock;
    WindowOnMemoryLine w;
    w.start();
    c.bytesInTime(w, clock);
    for (int tick = 0; tick < 3; ++tick) {
      clock.advance(10s);
      w.form->tmrMain.fire();
    }
    EXPECT_EQ(w.reportCount(), 0);
    EXPECT_EQ(w.form->cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));
    EXPECT_TRUE(w.form->MSComm.PortOpen());
    EXPECT_TRUE(w.form->tmrMain.Enabled());
  }
}

// The box opens on a stopped link, so what the operator does meanwhile is done on that.
TEST(SilentProbe, AStartOrACloseWhileTheBoxIsOpen) {
  {
    SCOPED_TRACE("Start pressed");
    LinkClockShift clock;
    WindowOnMemoryLine w;
    frmPatn& f = *w.form;
    OperatorAtTheBox restarts([&] { f.cmdStartComm.click(); });
    w.start();
    clock.advance(5s);
    f.tmrMain.fire();
    ASSERT_EQ(restarts.shown.size(), 1u);
    EXPECT_EQ(restarts.shown[0].text, kNoAnswer);
    EXPECT_EQ(f.cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));
    EXPECT_TRUE(f.MSComm.PortOpen());
    EXPECT_TRUE(f.tmrMain.Enabled());
    EXPECT_EQ(w.line->takeWritten(), QByteArray(1, 5));
    clock.advance(4s);
    w.receive(FrameBytes().set(0, 9));
    EXPECT_EQ(f.bytScan[0], 9);
    EXPECT_EQ(restarts.shown.size(), 1u);
  }
  {
    SCOPED_TRACE("the window closed");
    LinkClockShift clock;
    WindowOnMemoryLine w;
    frmPatn& f = *w.form;
    OperatorAtTheBox closes([&] { f.widget()->close(); });
    w.start();
    clock.advance(5s);
    f.tmrMain.fire();
    ASSERT_EQ(closes.shown.size(), 1u);
    expectStoppedWithoutStopCommand(w);
    EXPECT_FALSE(f.bRun);
  }
}

}  // namespace
