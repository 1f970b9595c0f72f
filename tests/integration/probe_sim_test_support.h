// The probe simulator started for a test, linked into a program folder as ports/com1.
#pragma once

#include <QDir>
#include <QProcess>
#include <QTest>

// Starts the simulator with the given seed and frame rate; ready() once it has linked the port.
class ProbeSimulator {
 public:
  static constexpr int kWaitMs = 60000;  // generous: only a broken link ever hits it

  ProbeSimulator(const QString& programFolder, int seed, int rate) {
    m_process.setProgram(QStringLiteral(PROBE_SIM_PATH));
    m_process.setArguments({QStringLiteral("--link"),
                            QDir(programFolder).filePath(QStringLiteral("ports/com1")),
                            QStringLiteral("--seed"), QString::number(seed),
                            QStringLiteral("--rate"), QString::number(rate)});
    m_process.start();
  }
  ~ProbeSimulator() { stop(); }

  // Ends the simulator; true when it ended.
  bool stop() {
    if (m_process.state() == QProcess::NotRunning) return true;
    m_process.terminate();
    return m_process.waitForFinished(kWaitMs);
  }

  // Waits until the simulator has said the text on its output.
  bool said(const char* text) {
    return QTest::qWaitFor(
        [&] {
          m_output += m_process.readAllStandardOutput();
          return m_output.contains(text);
        },
        kWaitMs);
  }
  bool ready() { return m_process.waitForStarted(kWaitMs) && said("linked as"); }
  QByteArray output() const { return m_output; }
  QByteArray errors() { return m_process.readAllStandardError(); }

 private:
  QProcess m_process;
  QByteArray m_output;
};
