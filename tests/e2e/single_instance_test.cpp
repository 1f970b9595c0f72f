// Starting the real program twice: the second start says so and ends, the first keeps running.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

// The program runs from a copy in a temporary folder with its own runtime folder, so that it
// neither meets another test's instance nor writes into the build tree.
class TwoStarts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_program = m_dir.filePath("VantaroTessel2E");
    ASSERT_TRUE(QFile::copy(VT_PROGRAM, m_program));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("run"));
    QFile::setPermissions(m_dir.filePath("run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  void TearDown() override {
    if (m_first.state() != QProcess::NotRunning) {
      m_first.kill();
      m_first.waitForFinished(10000);
    }
  }

  QProcessEnvironment environment(const QString& messageLog) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", m_dir.path());
    env.insert("XDG_RUNTIME_DIR", m_dir.filePath("run"));
    env.insert("VT_MESSAGE_LOG", m_dir.filePath(messageLog));
    return env;
  }

  QString lockFile() const { return m_dir.filePath("run/VantaroTessel2E.lock"); }
  QByteArray log(const QString& name) const {
    QFile file(m_dir.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir m_dir;
  QString m_program;
  QProcess m_first;
};

TEST_F(TwoStarts, SecondInstanceIsRefused) {
  m_first.setProcessEnvironment(environment("first.log"));
  m_first.setWorkingDirectory(m_dir.path());
  m_first.start(m_program, {});
  ASSERT_TRUE(m_first.waitForStarted(10000));
  // The first instance holds its lock once it is up.
  QElapsedTimer waited;
  waited.start();
  while (!QFileInfo::exists(lockFile()) && m_first.state() == QProcess::Running &&
         waited.elapsed() < 30000)
    QThread::msleep(20);
  ASSERT_TRUE(QFileInfo::exists(lockFile()));

  QProcess second;
  second.setProcessEnvironment(environment("second.log"));
  second.setWorkingDirectory(m_dir.path());
  second.start(m_program, {});
  ASSERT_TRUE(second.waitForFinished(30000)) << "the second instance did not end";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(log("second.log"), "Vantaro Tessel2E|The program is already running!\n");

  EXPECT_EQ(m_first.state(), QProcess::Running);
  EXPECT_TRUE(log("first.log").isEmpty());
}

}  // namespace
