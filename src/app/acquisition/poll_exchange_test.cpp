// Tests of the polled exchange on an in-memory line: the request, the response checks, the FS
// flag, the time-out and the failures.
#include "acquisition/poll_protocol.h"
#include "app/acquisition/acquisition_test_support.h"

#include <QTimer>

#include <array>
#include <functional>
#include <vector>

namespace {

using acqtest::FrameBytes;
using acqtest::WindowOnMemoryLine;

constexpr int kWatchdogMs = 30000;  // only a loop that never ends meets it

std::array<std::uint8_t, kPollFrameSamples> samplesOf(const QByteArray& frame) {
  std::array<std::uint8_t, kPollFrameSamples> s{};
  std::copy_n(frame.constData(), s.size(), s.begin());
  return s;
}

// Three echoes the detection finds, and a mark that tells one frame from another.
std::array<std::uint8_t, kPollFrameSamples> echoSamples(int mark) {
  return samplesOf(FrameBytes::withEchoes({40, 120, 300}).set(450, mark));
}

QByteArray response(const std::array<std::uint8_t, kPollFrameSamples>& samples,
                    std::uint8_t header1 = 3) {
  return makePollResponse(samples, header1);
}

QByteArray withBadCrc(QByteArray bytes, int block) {
  const int at = block * kPollBlockLength + 100;
  bytes[at] = char(bytes[at] ^ 0x01);
  return bytes;
}

std::vector<std::uint8_t> bytesOf(const QByteArray& bytes) { return {bytes.begin(), bytes.end()}; }

class PollExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setAppTitle(form().profile().sAppTitle);
    form().bytScan.fill(9);
  }

  frmPatn& form() { return *w.form; }

  // The far end answers the poll-th request (from 1) with answer(poll) once all eight request
  // bytes have come; an empty answer sends nothing.
  void answerWith(const std::function<QByteArray(int poll)>& answer) {
    w.line->onWrite = [this, answer](const QByteArray&) {
      if (w.line->fromControl.size() < kPollRequestLength) return;
      w.line->fromControl.clear();
      ++m_requests;
      w.line->inject(answer(m_requests));
    };
  }

  // Runs the loop; a watchdog ends it should the test's own end never come.
  void runLoop() {
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool barked = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      barked = true;
      form().bRun = false;
    });
    watchdog.start(kWatchdogMs);
    form().Poll_Comm();
    EXPECT_FALSE(barked) << "the loop did not end";
  }

  // Counts the time-outs; the loop ends after the given one.
  void endAfterTimeouts(int count, const std::function<void(int timeout)>& atTimeout = {}) {
    auto original = form().Timer1.onTimer;
    form().Timer1.onTimer = [this, count, original, atTimeout] {
      original();
      ++m_timeouts;
      if (atTimeout) atTimeout(m_timeouts);
      if (m_timeouts >= count) form().bRun = false;
    };
  }

  // The loop ends after the given number of poll ticks, polls made or not.
  void endAfterPollTicks(int count) {
    auto original = form().Timer2.onTimer;
    form().Timer2.onTimer = [this, count, original] {
      original();
      if (++m_pollTicks >= count) form().bRun = false;
    };
  }

  bool drawn(const QImage& before) const { return w.form->Picture1.image() != before; }

  WindowOnMemoryLine w;
  int m_requests = 0;
  int m_timeouts = 0;
  int m_pollTicks = 0;
};

TEST_F(PollExchangeTest, EachPollSendsTheRequestBytewiseAndDrawsTheResponse) {
  answerWith([this](int poll) {
    if (poll == 3) form().bRun = false;
    return response(echoSamples(poll));
  });
  const QImage before = form().Picture1.image();
  runLoop();

  ASSERT_EQ(m_requests, 3);
  const QByteArray request("\x0A\x03\x00\x04\x00\x00\x05\x70", 8);
  ASSERT_EQ(w.line->outputs.size(), 3 * 8);
  for (int k = 0; k < w.line->outputs.size(); ++k)
    EXPECT_EQ(w.line->outputs[k], request.mid(k % 8, 1)) << k;
  // Every poll opens the port with the Settings lists' line and closes it again.
  EXPECT_EQ(w.line->openedPaths.size(), 3);
  EXPECT_EQ(w.line->settings, (SerialSettings{115200, SerialSettings::Parity::None, 8,
                                              SerialSettings::StopBits::One}));
  EXPECT_EQ(form().MSComm.InputLen(), 0);
  EXPECT_FALSE(form().MSComm.PortOpen());
  EXPECT_EQ(form().lblStatus.Caption(), QStringLiteral("COMM Close"));
  EXPECT_EQ(form().lblStatus.ForeColor(), OleColors::kRed);
  EXPECT_TRUE(form().bCommStarted);

  // Each response was drawn while the link read, so its three echoes counted.
  EXPECT_TRUE(form().bFrameOK);
  EXPECT_EQ(form().nHits, 3);
  EXPECT_TRUE(drawn(before));
  const auto last = echoSamples(3);
  EXPECT_TRUE(std::equal(last.begin(), last.end(), form().bytScan.begin()));
  EXPECT_EQ(form().bytScan[500], 9);  // only samples 0 to 499 come from the unit
  EXPECT_EQ(form().lblPos.Caption(), QStringLiteral("10\r\n3\r\n250\r\n%1").arg(last[0]));

  EXPECT_EQ(form().Timer2.Interval(), 10);
  EXPECT_EQ(form().Timer1.Interval(), 2000);
  EXPECT_FALSE(form().Timer1.Enabled());
  EXPECT_EQ(w.reportCount(), 0);
}

TEST_F(PollExchangeTest, ARejectedResponseLeavesTheFrameAndDrawsNothing) {
  struct Case {
    const char* name;
    QByteArray bytes;
    bool accepted;
  };
  const QByteArray valid = response(echoSamples(1));
  const Case cases[] = {
      {"bad CRC in block 1 only", withBadCrc(valid, 0), false},
      {"bad CRC in block 2 only", withBadCrc(valid, 1), false},
      {"514 bytes", valid + QByteArray(2, '\0'), false},
      {"513 bytes", valid + QByteArray(1, '\0'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowOnMemoryLine v;
    frmPatn& f = *v.form;
    f.bytScan.fill(9);
    v.line->onWrite = [&](const QByteArray&) {
      if (v.line->fromControl.size() < kPollRequestLength) return;
      v.line->inject(c.bytes);
      f.bRun = false;
    };
    const QImage before = f.Picture1.image();
    f.Poll_Comm();

    EXPECT_EQ(f.bFrameOK, c.accepted);
    EXPECT_EQ(f.bytRx.size(), size_t(c.bytes.size()));
    EXPECT_EQ(f.bytScan[40], c.accepted ? 255 : 9);
    EXPECT_EQ(f.bytScan[499], c.accepted ? 0 : 9);
    EXPECT_EQ(f.nHits, c.accepted ? 1 : 0);
    EXPECT_EQ(f.Picture1.image() != before, c.accepted);
    EXPECT_FALSE(f.MSComm.PortOpen());
    EXPECT_EQ(v.reportCount(), 0);
  }
}

TEST_F(PollExchangeTest, ParseChecksBothBlocksAndSetsTheFsFlagByCaptureMode) {
  struct Case {
    const char* mode;
    std::uint8_t header1;
    bool before;
    bool after;
  };
  const Case cases[] = {
      {"M&anual", 5, false, true},         {"M&anual", 5, true, false}, {"M&anual", 3, true, false},
      {"M&anual", 3, false, false},        {"&Auto", 5, true, false},   {"&Auto", 5, false, false},
      {"&Auto + Save", 0x83, true, false}, {"&Auto", 3, true, false},
  };
  for (const Case& c : cases) {
    // The flag follows header byte 1 whether the blocks pass or not.
    for (const int bad : {-1, 0, 1}) {
      SCOPED_TRACE(testing::Message() << c.mode << " header " << int(c.header1) << " FS "
                                      << c.before << " bad block " << bad);
      QByteArray bytes = response(echoSamples(7), c.header1);
      if (bad >= 0) bytes = withBadCrc(bytes, bad);
      form().bytScan.fill(9);
      form().cmdAUTOMAN.setCaption(QString::fromLatin1(c.mode));
      form().bFS = c.before;
      form().lblFS.setVisible(!c.after);
      form().bytRx = bytesOf(bytes);

      EXPECT_EQ(form().Parse_Response(), bad < 0);
      EXPECT_EQ(form().bFrameOK, bad < 0);
      EXPECT_EQ(form().bFS, c.after);
      EXPECT_EQ(form().lblFS.Visible(), c.after);
      EXPECT_EQ(form().bytScan[450], bad < 0 ? 7 : 9);
      EXPECT_EQ(form().lblPos.Caption(), QStringLiteral("10\r\n%1\r\n250\r\n0").arg(c.header1));
    }
  }
  EXPECT_EQ(w.reportCount(), 0);
}

TEST_F(PollExchangeTest, AfterATimeOutTheNextPollWaitsItsOwnFullTime) {
  // The first response stops short (505 bytes: read, but not looked at); then nothing comes.
  answerWith([this](int poll) {
    if (poll > m_timeouts + 1) form().bRun = false;  // a poll that did not wait: end at once
    return poll == 1 ? response(echoSamples(1)).left(505) : QByteArray();
  });
  std::vector<int> requestsAtTimeout;
  std::vector<int> waits;
  endAfterTimeouts(3, [&](int) {
    requestsAtTimeout.push_back(m_requests);
    waits.push_back(form().Timer1.Interval());
  });
  runLoop();

  // Each wait ran out on its own 2000 ms time-out, armed afresh for its request, also the one
  // after a wait that ran out with nothing read.
  EXPECT_EQ(requestsAtTimeout, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(waits, (std::vector<int>{2000, 2000, 2000}));
  EXPECT_EQ(m_requests, 3);
  EXPECT_EQ(form().bytRx.size(), 505u);
  EXPECT_FALSE(form().bFrameOK);
  EXPECT_EQ(form().bytScan[0], 9);
  EXPECT_EQ(form().nHits, 0);
  EXPECT_FALSE(form().MSComm.PortOpen());
  EXPECT_EQ(form().lblStatus.Caption(), QStringLiteral("COMM Close"));
  EXPECT_EQ(w.reportCount(), 0);
}

TEST_F(PollExchangeTest, AResponseCutOffByAStopIsNotTakenForTheLastOne) {
  // The first response comes whole; the second stops short, and the operator stops the scan
  // while the poll waits for the rest of it.
  answerWith([this](int poll) {
    if (poll == 2) {
      w.line->onRead = [this] {
        w.line->onRead = nullptr;
        QTimer::singleShot(0, [this] {
          form().cmdStartComm.setCaption(QStringLiteral("&Stop Scan"));
          form().cmdStartComm_Click();
        });
      };
    }
    return poll == 1 ? response(echoSamples(1)) : response(echoSamples(2)).left(505);
  });
  endAfterPollTicks(20);
  runLoop();

  EXPECT_EQ(m_requests, 2);
  // Nothing was read from the stopped port: the first response is not parsed and drawn again.
  EXPECT_TRUE(form().bytRx.empty());
  EXPECT_FALSE(form().bFrameOK);
  EXPECT_EQ(form().nHits, 1);
  EXPECT_FALSE(form().MSComm.PortOpen());
  EXPECT_EQ(form().cmdStartComm.Caption(), QStringLiteral("&Start Scan"));
}

TEST_F(PollExchangeTest, NoPollIsMadeWhileScanOnIsOff) {
  answerWith([this](int) {
    form().bScanOn = false;  // as the freeze button would, during the first poll
    return response(echoSamples(1));
  });
  endAfterPollTicks(20);
  runLoop();
  EXPECT_EQ(m_requests, 1);
  EXPECT_EQ(form().nHits, 1);
  EXPECT_EQ(w.line->openedPaths.size(), 1);
}

TEST_F(PollExchangeTest, TheAutomaticFreezeAfterTenReadingsEndsTheLoop) {
  // A scan with ten readings: the next three-echo frame freezes it and stops the unit.
  form().cmdStartComm.setCaption(QStringLiteral("&Stop Scan"));
  form().nReading = 10;
  form().nHits = 4;
  answerWith([this](int) { return response(echoSamples(1)); });
  runLoop();  // ends by itself

  EXPECT_EQ(m_requests, 1);
  EXPECT_FALSE(form().bRun);
  EXPECT_FALSE(form().bScanOn);
  EXPECT_EQ(form().cmdFREEZEDE.Caption(), QStringLiteral("De-Freeze"));
  EXPECT_EQ(form().cmdStartComm.Caption(), QStringLiteral("&Start Scan"));
  EXPECT_EQ(w.beeps.count, 3);
  EXPECT_EQ(w.line->outputs.back(), QByteArray(1, 4));  // the stop command
  EXPECT_FALSE(form().MSComm.PortOpen());
  EXPECT_EQ(w.reportCount(), 0);
}

TEST_F(PollExchangeTest, AMissingPortOrAFailedOpenEndsTheLoopWithItsBox) {
  struct Case {
    const char* name;
    bool present;
    bool openFails;
    const char* text;
    const char* title;
  };
  const Case cases[] = {
      {"no device", false, false, "Hardware Error, Check the Hardware Connection",
       "Hardware Error"},
      {"open fails", true, true, "Check Hardware, Hardware Connection is broken",
       "Hardware Failure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowOnMemoryLine v;
    v.line->present = c.present;
    v.line->openFails = c.openFails;
    v.form->Poll_Comm();  // returns by itself
    ASSERT_EQ(v.reportCount(), 1);
    EXPECT_EQ(v.messages.shown[0].text, QString::fromLatin1(c.text));
    EXPECT_EQ(v.messages.shown[0].title, QString::fromLatin1(c.title));
    EXPECT_EQ(v.messages.shown[0].icon(), MsgBoxStyle::vbCritical);
    EXPECT_TRUE(v.line->outputs.isEmpty());
    EXPECT_FALSE(v.form->MSComm.PortOpen());
    EXPECT_EQ(v.form->lblStatus.Caption(), QStringLiteral("COMM Close"));
    EXPECT_FALSE(v.form->bCommStarted);
  }
}

TEST_F(PollExchangeTest, OtherFailuresAreReportedAsStartCommAndThePollGoesOn) {
  w.line->stalled = true;  // every request byte is refused
  endAfterTimeouts(1);
  runLoop();
  const QString where = QStringLiteral(".frmPatn.Start_Comm at line 0");
  ASSERT_EQ(w.reportCount(), 8);
  for (const MessageRequest& box : w.messages.shown) EXPECT_TRUE(box.text.contains(where));
  EXPECT_EQ(m_timeouts, 1);  // the poll went on to wait for the answer
  EXPECT_FALSE(form().MSComm.PortOpen());
  EXPECT_EQ(form().lblStatus.Caption(), QStringLiteral("COMM Close"));
}

// Closing the window ends a running loop at once: after the close no port is opened and no
// request sent, the loop returns and the program's main loop ends.
TEST(PollExchangeClose, ClosingTheWindowEndsTheLoop) {
  struct Case {
    const char* name;
    bool answered;          // the unit answers each request
    QByteArray afterClose;  // what goes out after the close: the stop command on an open port
  };
  const Case cases[] = {
      {"during the wait for a response", false, QByteArray(1, 4)},
      {"between polls", true, QByteArray()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowOnMemoryLine w;
    frmPatn& f = *w.form;
    f.Show();
    int polls = 0;
    const auto closeWindow = [&] { f.widget()->close(); };
    w.line->onWrite = [&](const QByteArray&) {
      if (w.line->fromControl.size() < kPollRequestLength) return;
      w.line->fromControl.clear();
      if (++polls < 2) return w.line->inject(response(echoSamples(polls)));
      if (c.answered) return w.line->inject(response(echoSamples(polls)));
      QTimer::singleShot(50, f.widget(), closeWindow);  // the second poll waits in vain
    };
    if (c.answered) {
      // The poll tick after the second poll has closed its port.
      auto tick = f.Timer2.onTimer;
      f.Timer2.onTimer = [&, tick] {
        tick();
        if (polls == 2 && !f.MSComm.PortOpen()) closeWindow();
      };
    }
    qsizetype opensAtClose = -1;
    qsizetype outputsAtClose = -1;
    acqtest::atClose(f, [&] {
      opensAtClose = w.line->openedPaths.size();
      outputsAtClose = w.line->outputs.size();
    });
    const acqtest::PollLoopEnd end = acqtest::runPollLoopUntilTheProgramEnds(f, kWatchdogMs);

    EXPECT_FALSE(end.outlivedTheWindow) << "the loop did not end with the window";
    EXPECT_TRUE(end.returned);
    ASSERT_EQ(opensAtClose, 2);
    EXPECT_EQ(w.line->openedPaths.size(), opensAtClose);
    QByteArray sentAfterClose;
    for (qsizetype k = outputsAtClose; k < w.line->outputs.size(); ++k)
      sentAfterClose += w.line->outputs[k];
    EXPECT_EQ(sentAfterClose, c.afterClose);
    EXPECT_EQ(polls, 2);
    EXPECT_FALSE(f.MSComm.PortOpen());
    EXPECT_FALSE(f.Timer1.Enabled());
    EXPECT_EQ(w.reportCount(), 0);
  }
}

TEST_F(PollExchangeTest, CrcFunctionWritesTheChecksumBehindTheDataOrReportsNoRoom) {
  std::array<std::uint8_t, 11> digits{'1', '2', '3', '4', '5', '6', '7', '8', '9', 0, 0};
  EXPECT_EQ(form().CRC_FUNCTION(9, digits), 0x4B37);
  EXPECT_EQ(digits[9], 0x37);
  EXPECT_EQ(digits[10], 0x4B);
  EXPECT_EQ(w.reportCount(), 0);

  std::array<std::uint8_t, 10> tooShort{};
  EXPECT_EQ(form().CRC_FUNCTION(9, tooShort), 0);
  EXPECT_EQ(tooShort, (std::array<std::uint8_t, 10>{}));
  ASSERT_EQ(w.reportCount(), 1);
  EXPECT_TRUE(w.messages.shown[0].text.startsWith(QStringLiteral("Subscript out of range\r\n")));
  EXPECT_TRUE(w.messages.shown[0].text.contains(QStringLiteral(".frmPatn.CRC_FUNCTION at line 0")));
}

TEST_F(PollExchangeTest, AvgCharCodeOfBarsAndBlanksIsZero) {
  EXPECT_EQ(form().AvgCharCode(QStringLiteral("|")), 0);
  EXPECT_EQ(form().AvgCharCode(QStringLiteral(" || |  ")), 0);
  EXPECT_EQ(form().AvgCharCode(QString()), 0);
  EXPECT_EQ(form().AvgCharCode(QStringLiteral(" |zzzzz| ")), 1);
  // Characters count by their code in the Windows code page: the euro sign is 128.
  EXPECT_EQ(form().AvgCharCode(QStringLiteral("\u20AC\u20AC\u20AC\u20AC")), 1);
}

}  // namespace
