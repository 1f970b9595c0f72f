// The probe simulator started for a test, linked as ports/com1 of a program folder of its own.
// The including test defines PROBE_SIM_PATH, the simulator's program file.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <string>

// Started with its arguments; its folder is the program folder of the window under test.
class Simulator {
 public:
  static constexpr int kWaitMs = 60000;  // generous: only a broken link ever hits it

  explicit Simulator(const QStringList& arguments) {
    m_sim.setProgram(QStringLiteral(PROBE_SIM_PATH));
    m_sim.setArguments(QStringList{QStringLiteral("--link"), portLink()} + arguments);
    m_sim.start();
  }
  ~Simulator() {
    m_sim.terminate();
    m_sim.waitForFinished(kWaitMs);
  }

  QString folder() const { return m_dir.path(); }
  QString portLink() const { return m_dir.filePath(QStringLiteral("ports/com1")); }

  // Waits until the simulator has said the text on its output.
  bool waitUntilSaid(const char* text) {
    return QTest::qWaitFor(
        [&] {
          m_output += m_sim.readAllStandardOutput();
          return m_output.contains(text);
        },
        kWaitMs);
  }
  bool linked() { return m_sim.waitForStarted(kWaitMs) && waitUntilSaid("linked as"); }
  std::string output() const { return m_output.toStdString(); }
  std::string errors() { return m_sim.readAllStandardError().toStdString(); }

 private:
  QTemporaryDir m_dir;
  QProcess m_sim;
  QByteArray m_output;
};
