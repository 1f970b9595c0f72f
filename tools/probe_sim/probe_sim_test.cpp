// Runs the real probe simulator on a temporary link and talks to it as the program's port does.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>

#include "acquisition/echo_detection.h"
#include "acquisition/frame_cutter.h"

namespace {

constexpr int kWaitMs = 10000;  // generous: only a broken simulator ever hits it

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

  // Opens the link as a raw serial line.
  void openPort() {
    m_fd = ::open(QFile::encodeName(linkPath()).constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(m_fd, 0);
    termios tio{};
    ASSERT_EQ(::tcgetattr(m_fd, &tio), 0);
    ::cfmakeraw(&tio);
    ASSERT_EQ(::tcsetattr(m_fd, TCSANOW, &tio), 0);
  }

  void send(char byte) { ASSERT_EQ(::write(m_fd, &byte, 1), 1); }

  // Reads until the received bytes hold frames ETX bytes; false if the stream dried up.
  bool readFrames(int frames, int waitMs = kWaitMs) {
    while (m_received.count('\x03') < frames) {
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
  for (const ProbeFrame& frame : cut.frames) {
    std::array<uint8_t, 1001> bytScan{};
    std::copy(frame.samples.begin(), frame.samples.end(), bytScan.begin());
    EXPECT_EQ(detectEchoes(bytScan.data(), QStringLiteral("Normal"), false, false).nEcho, 3);
  }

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
  for (const ProbeFrame& frame : cut.frames) {
    std::array<uint8_t, 1001> bytScan{};
    std::copy(frame.samples.begin(), frame.samples.end(), bytScan.begin());
    EXPECT_EQ(detectEchoes(bytScan.data(), QStringLiteral("Normal"), false, false).nEcho, 3);
  }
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
  std::array<uint8_t, 1001> bytScan{};
  std::copy(cut.frames[0].samples.begin(), cut.frames[0].samples.end(), bytScan.begin());
  EXPECT_EQ(detectEchoes(bytScan.data(), QStringLiteral("Pseudo(PMMA)"), false, false).nEcho, 3);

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

}  // namespace
