// The polled exchange of the real main window with the probe simulator on a pseudo-terminal.
#include "app/acquisition/acquisition_test_support.h"
#include "app/frm_patn.h"
#include "platform/forms/message_service.h"
#include "platform/serial/tty_serial_device.h"
#include "tests/support/probe_sim_test_support.h"
#include "tools/probe_sim/frame_generator.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <ostream>

namespace {

constexpr int kWaitMs = 60000;  // generous: only a broken link ever hits it
constexpr int kSeed = 4;

struct PollRun {
  QStringList simArguments;
  bool valid;
};

void PrintTo(const PollRun& run, std::ostream* os) {
  *os << '"' << run.simArguments.join(QLatin1Char(' ')).toStdString() << '"';
}

class ProbePollTest : public ::testing::TestWithParam<PollRun> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_sim.setProgram(QStringLiteral(PROBE_SIM_PATH));
    m_sim.setArguments(QStringList{QStringLiteral("--link"),
                                   m_dir.filePath(QStringLiteral("ports/com1")),
                                   QStringLiteral("--seed"), QString::number(kSeed)} +
                       GetParam().simArguments);
    m_sim.start();
    ASSERT_TRUE(m_sim.waitForStarted(kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return simSaid("linked as"); }, kWaitMs))
        << m_sim.readAllStandardError().toStdString();
  }

  void TearDown() override {
    m_sim.terminate();
    EXPECT_TRUE(m_sim.waitForFinished(kWaitMs));
  }

  bool simSaid(const char* text) { return timesSimSaid(text) > 0; }
  qsizetype timesSimSaid(const char* text) {
    m_simOutput += m_sim.readAllStandardOutput();
    return m_simOutput.count(text);
  }

  QTemporaryDir m_dir;
  QProcess m_sim;
  QByteArray m_simOutput;
};

TEST_P(ProbePollTest, ThePolledFrameIsCheckedAndDrawn) {
  const bool valid = GetParam().valid;
  ScriptedMessages messages;
  CountingBeeps beeps;
  frmPatn form(profiles::VantaroTessel2E, m_dir.path());
  form.bytScan.fill(9);
  const QImage empty = form.Picture1.image();

  // The loop ends after the poll that brings the first valid frame, or the first answer at all.
  QTimer watch;
  int waited = 0;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if ((valid ? form.bFrameOK : simSaid("poll answered")) || (waited += 5) > kWaitMs)
      form.bRun = false;
  });
  watch.start(5);
  form.Poll_Comm();
  watch.stop();
  ASSERT_LE(waited, kWaitMs) << m_simOutput.toStdString();

  EXPECT_FALSE(form.MSComm.PortOpen());
  EXPECT_EQ(form.lblStatus.Caption(), QStringLiteral("COMM Close"));
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text.toStdString();
  EXPECT_TRUE(simSaid("poll answered")) << m_simOutput.toStdString();
  EXPECT_FALSE(simSaid("streaming started"));
  EXPECT_EQ(form.bFrameOK, valid);
  EXPECT_EQ(form.lblPos.Caption().section(QStringLiteral("\r\n"), 0, 2),
            QStringLiteral("10\r\n3\r\n250"));

  if (!valid) {
    EXPECT_TRUE(std::all_of(form.bytScan.begin(), form.bytScan.begin() + 500,
                            [](std::uint8_t s) { return s == 9; }));
    EXPECT_EQ(form.nHits, 0);
    EXPECT_TRUE(form.Picture1.image() == empty);
    return;
  }
  // Every poll drew the unit's next frame while the link read, and its three echoes counted;
  // the loop may have begun one more poll before it saw its end.
  ASSERT_GE(form.nHits, 1);
  ASSERT_LE(form.nHits, 2);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return timesSimSaid("poll answered") >= form.nHits; }, kWaitMs));
  EXPECT_EQ(timesSimSaid("poll answered"), form.nHits);
  FrameGenerator unit(FrameOptions{}, kSeed);
  QByteArray frame;
  for (int poll = 0; poll < form.nHits; ++poll) frame = unit.next();
  EXPECT_TRUE(std::equal(form.bytScan.begin(), form.bytScan.begin() + 500, frame.begin(),
                         [](std::uint8_t s, char f) { return s == std::uint8_t(f); }));
  EXPECT_EQ(beeps.count, 0);

  // The picture shows that frame: drawn again with the link closed and the same ALX text, it
  // does not change.
  const QImage drawn = form.Picture1.image();
  EXPECT_FALSE(drawn == empty);
  form.fgBR.setTextMatrix(form.fgBR.Row(), 4, form.txtALX.Text());
  form.disp_chart();
  EXPECT_TRUE(form.Picture1.image() == drawn);
}

const PollRun kRuns[] = {
    {{}, true},
    {{QStringLiteral("--paced")}, true},
    {{QStringLiteral("--poll-reply"), QStringLiteral("bad-crc1")}, false},
    {{QStringLiteral("--poll-reply"), QStringLiteral("bad-crc2")}, false},
};

std::string runName(const ::testing::TestParamInfo<PollRun>& info) {
  static const char* names[] = {"Burst", "PacedAtTheLineRate", "BadCrcInBlock1", "BadCrcInBlock2"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Simulator, ProbePollTest, ::testing::ValuesIn(kRuns), runName);

// The tty of the port, keeping what the program sent on it.
class RecordingTty : public TtySerialDevice {
 public:
  RecordingTty(const QString& path, QByteArray& sent) : TtySerialDevice(path), m_sent(sent) {}
  IoResult write(const QByteArray& bytes) override {
    m_sent += bytes;
    return TtySerialDevice::write(bytes);
  }

 private:
  QByteArray& m_sent;
};

// The window closed 300 ms into the loop, while it waits for an answer that does not come: the
// loop ends at once, and with it the program's main loop.
TEST(ProbePollClose, ClosingTheWindowWhileTheLoopWaitsEndsIt) {
  Simulator sim({QStringLiteral("--poll-reply"), QStringLiteral("none")});
  ASSERT_TRUE(sim.linked()) << sim.errors();
  ScriptedMessages messages;
  frmPatn form(profiles::VantaroTessel2E, sim.folder());
  int opens = 0;
  QByteArray sent;
  form.MSComm.setDeviceFactory([&](const QString& path) {
    ++opens;
    return std::make_unique<RecordingTty>(path, sent);
  });
  form.Show();
  int opensAtClose = -1;
  qsizetype sentAtClose = -1;
  acqtest::atClose(form, [&] {
    opensAtClose = opens;
    sentAtClose = sent.size();
  });
  QTimer::singleShot(300, form.widget(), [&] { form.widget()->close(); });
  const acqtest::PollLoopEnd end = acqtest::runPollLoopUntilTheProgramEnds(form, kWaitMs);

  EXPECT_FALSE(end.outlivedTheWindow) << "the loop did not end with the window";
  EXPECT_TRUE(end.returned);
  EXPECT_EQ(opens, opensAtClose);
  // At most the stop command of the unload, when the close came during a wait.
  const QByteArray afterClose = sent.mid(sentAtClose);
  EXPECT_TRUE(afterClose.isEmpty() || afterClose == QByteArray(1, 4)) << afterClose.toHex().data();
  EXPECT_FALSE(form.MSComm.PortOpen());
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text.toStdString();
}

}  // namespace
