// Runs the real probe simulator on a temporary link and talks to it as the program's port does.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <span>
#include <string>

#include "acquisition/echo_detection.h"
#include "acquisition/frame_cutter.h"
#include "acquisition/poll_protocol.h"

namespace {

constexpr int kWaitMs = 10000;  // generous: only a broken simulator ever hits it

// How many echoes the receiver finds in 500 samples, for an eye type.
int echoesIn(std::span<const uint8_t, 500> samples,
             const QString& eyeType = QStringLiteral("Normal")) {
  std::array<uint8_t, 1001> bytScan{};
  std::copy(samples.begin(), samples.end(), bytScan.begin());
  return detectEchoes(bytScan.data(), eyeType, false, false).nEcho;
}

// One simulator process on a link in a temporary folder, and the port opened on it.
class ProbeSimTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

  void TearDown() override {
    if (m_fd >= 0) ::close(m_fd);
    if (m_sim.state() != QProcess::NotRunning) {
      m_sim.kill();
      m_sim.waitForFinished(kWaitMs);
    }
  }

  QString linkPath() const { return m_dir.filePath(QStringLiteral("ports/com1")); }

  void startSimulator(const QStringList& extra = {}) {
    m_sim.setProgram(QStringLiteral(PROBE_SIM_PATH));
    m_sim.setArguments(QStringList{QStringLiteral("--link"), linkPath(), QStringLiteral("--seed"),
                                   QStringLiteral("7"), QStringLiteral("--rate"),
                                   QStringLiteral("200")} +
                       extra);
    m_sim.setProcessChannelMode(QProcess::SeparateChannels);
    m_sim.start();
    ASSERT_TRUE(m_sim.waitForStarted(kWaitMs));
    ASSERT_FALSE(waitForLine("linked as").isEmpty()) << m_sim.readAllStandardError().toStdString();
  }

  // Waits for a line of the simulator's report that contains text; returns it.
  QByteArray waitForLine(const char* text) {
    while (true) {
      while (m_sim.canReadLine()) {
        QByteArray line = m_sim.readLine();
        if (line.contains(text)) return line;
      }
      if (!m_sim.waitForReadyRead(kWaitMs)) return {};
    }
  }

  // Opens the link as a raw serial line, at the given speed if any.
  void openPort(speed_t speed = B0) {
    m_fd = ::open(QFile::encodeName(linkPath()).constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(m_fd, 0);
    termios tio{};
    ASSERT_EQ(::tcgetattr(m_fd, &tio), 0);
    ::cfmakeraw(&tio);
    if (speed != B0) ::cfsetspeed(&tio, speed);
    ASSERT_EQ(::tcsetattr(m_fd, TCSANOW, &tio), 0);
  }

  void send(char byte) { ASSERT_EQ(::write(m_fd, &byte, 1), 1); }

  // The poll request, one byte per write as the program sends it.
  void sendPoll() {
    for (const std::uint8_t byte : pollRequest()) send(static_cast<char>(byte));
  }

  // Reads until n bytes in all have come; false if the line stayed silent for waitMs first.
  bool readBytes(qsizetype n, int waitMs = kWaitMs) {
    return readUntil([&] { return m_received.size() >= n; }, waitMs);
  }

  // Reads until the received bytes hold frames ETX bytes; false if the stream dried up.
  bool readFrames(int frames, int waitMs = kWaitMs) {
    return readUntil([&] { return m_received.count('\x03') >= frames; }, waitMs);
  }

  template <class Done>
  bool readUntil(Done done, int waitMs) {
    while (!done()) {
      pollfd p{m_fd, POLLIN, 0};
      if (::poll(&p, 1, waitMs) <= 0) return false;
      char buffer[4096];
      const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
      if (n <= 0) return false;
      m_received.append(buffer, n);
    }
    return true;
  }

  QTemporaryDir m_dir;
  QProcess m_sim;
  int m_fd = -1;
  QByteArray m_received;
};

TEST_F(ProbeSimTest, StreamsFramesFromEnqUntilEot) {
  startSimulator();
  openPort();
  send('\x05');
  ASSERT_FALSE(waitForLine("streaming started").isEmpty());
  ASSERT_TRUE(readFrames(4));

  send('\x04');
  const QByteArray stopped = waitForLine("streaming stopped after");
  ASSERT_FALSE(stopped.isEmpty());
  const int sent = stopped.trimmed().split(' ').at(4).toInt();
  ASSERT_GE(sent, 4);
  // Everything written before the stop arrives, and nothing after it.
  ASSERT_TRUE(readFrames(sent));
  EXPECT_FALSE(readFrames(sent + 1, 300));
  EXPECT_EQ(m_received.count('\x03'), sent);

  // The stream comes whole frames from the start, as the receiver cuts them.
  const ChunkCut cut = cutChunk(QByteArrayView(m_received), true);
  ASSERT_EQ(static_cast<int>(cut.frames.size()), sent);
  for (const ProbeFrame& frame : cut.frames) EXPECT_EQ(echoesIn(frame.samples), 3);

  // A new start resumes the stream.
  m_received.clear();
  send('\x05');
  EXPECT_TRUE(readFrames(2));
  send('\x04');
  EXPECT_FALSE(waitForLine("streaming stopped after").isEmpty());
}

// Started bare, as ./run starts it: a phakic eye on ports/com1 of the folder it runs in.
TEST_F(ProbeSimTest, WithoutArgumentsPlaysAPhakicEyeOnPortsCom1) {
  m_sim.setProgram(QStringLiteral(PROBE_SIM_PATH));
  m_sim.setWorkingDirectory(m_dir.path());
  m_sim.start();
  ASSERT_TRUE(m_sim.waitForStarted(kWaitMs));
  ASSERT_FALSE(waitForLine("linked as ports/com1").isEmpty())
      << m_sim.readAllStandardError().toStdString();
  EXPECT_TRUE(QFileInfo(linkPath()).symLinkTarget().startsWith(QLatin1String("/dev/pts/")));

  openPort();
  send('\x05');
  ASSERT_TRUE(readFrames(3));
  send('\x04');
  EXPECT_FALSE(waitForLine("streaming stopped after").isEmpty());
  const ChunkCut cut = cutChunk(QByteArrayView(m_received), true);
  ASSERT_GE(cut.frames.size(), 3u);
  for (const ProbeFrame& frame : cut.frames) EXPECT_EQ(echoesIn(frame.samples), 3);
}

TEST_F(ProbeSimTest, SendsNothingBeforeEnq) {
  startSimulator();
  openPort();
  EXPECT_FALSE(readFrames(1, 300));
  send('x');  // the unit answers nothing else
  EXPECT_FALSE(readFrames(1, 300));
  EXPECT_TRUE(m_received.isEmpty());
}

TEST_F(ProbeSimTest, ReplacesAStaleLinkAndRemovesItOnTerminate) {
  ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("ports")));
  ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/tty"), linkPath()));
  startSimulator({QStringLiteral("--eye"), QStringLiteral("pseudophakic")});
  EXPECT_TRUE(QFileInfo(linkPath()).symLinkTarget().startsWith(QLatin1String("/dev/pts/")));
  openPort();
  send('\x05');
  ASSERT_TRUE(readFrames(2));
  const ChunkCut cut = cutChunk(QByteArrayView(m_received), true);
  ASSERT_GE(cut.frames.size(), 2u);
  EXPECT_EQ(echoesIn(cut.frames[0].samples, QStringLiteral("Pseudo(PMMA)")), 3);

  m_sim.terminate();
  ASSERT_TRUE(m_sim.waitForFinished(kWaitMs));
  EXPECT_EQ(m_sim.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(m_sim.exitCode(), 0);
  EXPECT_FALSE(QFileInfo(linkPath()).isSymLink());
}

TEST_F(ProbeSimTest, StopsAtTheFrameLimit) {
  startSimulator({QStringLiteral("--frames"), QStringLiteral("3")});
  openPort();
  send('\x05');
  ASSERT_FALSE(waitForLine("frame limit reached after 3 frames").isEmpty());
  ASSERT_TRUE(readFrames(3));
  EXPECT_FALSE(readFrames(4, 300));
}

// How the simulator answers the poll request, as its command line asks.
struct PollCase {
  const char* reply;
  const char* report;
  bool answered;
  bool block1;
  bool block2;
};

void PrintTo(const PollCase& c, std::ostream* os) { *os << c.reply; }

class ProbeSimPollTest : public ProbeSimTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(ProbeSimPollTest, AnswersThePollRequestWithOneFrameInTwoBlocks) {
  const PollCase& c = GetParam();
  startSimulator({QStringLiteral("--poll-reply"), QString::fromLatin1(c.reply)});
  openPort();
  sendPoll();
  const QByteArray report = waitForLine("poll ");
  EXPECT_EQ(report.trimmed(), QByteArray("probe_sim: ") + c.report);
  if (c.answered) {
    ASSERT_TRUE(readBytes(kPollResponseLength));
    const PollResponse r = readPollResponse(std::span(
        reinterpret_cast<const std::uint8_t*>(m_received.constData()), kPollResponseLength));
    EXPECT_EQ(r.bBlock1Ok, c.block1);
    EXPECT_EQ(r.bBlock2Ok, c.block2);
    EXPECT_EQ(echoesIn(r.samples), 3);
  }
  // Nothing more: the 04 and 05 inside the request neither stopped nor started a stream.
  EXPECT_FALSE(readBytes(m_received.size() + 1, 300));
  EXPECT_EQ(m_received.size(), c.answered ? kPollResponseLength : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ProbeSimPollTest,
    ::testing::Values(
        PollCase{"valid", "poll answered", true, true, true},
        PollCase{"bad-crc1", "poll answered with a bad CRC in block 1", true, false, true},
        PollCase{"bad-crc2", "poll answered with a bad CRC in block 2", true, true, false},
        PollCase{"none", "poll left unanswered", false, false, false}),
    [](const auto& info) {
      std::string name = info.param.reply;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

TEST_F(ProbeSimTest, PollsDuringAStreamAreAnsweredBetweenFrames) {
  startSimulator();
  openPort();
  send('\x05');
  ASSERT_TRUE(readFrames(2));
  sendPoll();
  ASSERT_FALSE(waitForLine("poll answered").isEmpty());
  send('\x04');
  const QByteArray stopped = waitForLine("streaming stopped after");
  ASSERT_FALSE(stopped.isEmpty());
  const int sent = stopped.trimmed().split(' ').at(4).toInt();
  ASSERT_TRUE(readBytes(qsizetype(sent) * 512 + kPollResponseLength));
  EXPECT_FALSE(readBytes(m_received.size() + 1, 300));
}

// Paced, the bytes come no faster than the line rate the port was set to: at 19200 baud, 1920
// bytes a second, three frames of 512 bytes take at least 0.8 s from the start command on.
TEST_F(ProbeSimTest, PacedBytesComeAtTheLineRateThePortIsSetTo) {
  startSimulator({QStringLiteral("--paced")});
  openPort(B19200);
  QElapsedTimer clock;
  clock.start();
  send('\x05');
  EXPECT_FALSE(waitForLine("streaming started, paced at 19200 baud").isEmpty());
  ASSERT_TRUE(readFrames(3));
  EXPECT_GE(clock.elapsed(), (3 * 512 - 1) * 1000 / 1920 - 10);

  // A frame on its way when the stop command comes is finished, and the frames are whole.
  send('\x04');
  const QByteArray stopped = waitForLine("streaming stopped after");
  ASSERT_FALSE(stopped.isEmpty());
  const int sent = stopped.trimmed().split(' ').at(4).toInt();
  ASSERT_TRUE(readFrames(sent));
  EXPECT_FALSE(readFrames(sent + 1, 300));
  EXPECT_EQ(m_received.size(), qsizetype(sent) * 512);
  const ChunkCut cut = cutChunk(QByteArrayView(m_received), true);
  ASSERT_EQ(int(cut.frames.size()), sent);
  for (const ProbeFrame& frame : cut.frames) EXPECT_EQ(echoesIn(frame.samples), 3);

  // The poll response is paced too.
  m_received.clear();
  clock.restart();
  sendPoll();
  ASSERT_TRUE(readBytes(kPollResponseLength));
  EXPECT_GE(clock.elapsed(), (kPollResponseLength - 1) * 1000 / 1920 - 10);
}

}  // namespace
