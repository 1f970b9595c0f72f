// Scans against the probe simulator on a pseudo-terminal: the main window reads ten readings and
// stops the unit; the clock goes on showing the time while frames arrive.
#include "app/clock_text.h"
#include "app/frm_patn.h"
#include "platform/forms/message_service.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

constexpr int kWaitMs = 60000;  // generous: only a broken link ever hits it

// The probe simulator on a pseudo-terminal linked as port 1 of a program folder.
class Simulator {
 public:
  explicit Simulator(const QStringList& options) {
    m_sim.setProgram(QStringLiteral(PROBE_SIM_PATH));
    m_sim.setArguments(
        QStringList{QStringLiteral("--link"), dir.filePath(QStringLiteral("ports/com1"))} +
        options);
    m_sim.start();
  }
  ~Simulator() {
    m_sim.terminate();
    m_sim.waitForFinished(kWaitMs);
  }
  // Waits until the simulator's output holds the text.
  bool said(const char* text) {
    return QTest::qWaitFor(
        [&] {
          m_output += m_sim.readAllStandardOutput();
          return m_output.contains(text);
        },
        kWaitMs);
  }
  bool linked() { return m_sim.waitForStarted(kWaitMs) && said("linked as"); }
  std::string output() const { return m_output.toStdString(); }
  std::string errors() { return m_sim.readAllStandardError().toStdString(); }
  bool finished() { return m_sim.waitForFinished(kWaitMs); }

  QTemporaryDir dir;

 private:
  QProcess m_sim;
  QByteArray m_output;
};

TEST(ProbeScan, TenReadingsFromTheSimulatorThenTheUnitIsStopped) {
  Simulator sim({QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--rate"),
                 QStringLiteral("200")});
  ASSERT_TRUE(sim.linked()) << sim.errors();

  ScriptedMessages messages;
  CountingBeeps beeps;
  frmPatn form(profiles::VantaroTessel2E, sim.dir.path());
  form.cmdStartComm.click();
  ASSERT_EQ(form.cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));

  // The tenth reading stops the scan by itself.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return form.cmdStartComm.Caption() == QStringLiteral("&Start Scan"); }, kWaitMs));
  EXPECT_EQ(form.nReading, 10);
  for (int row = 1; row <= 10; ++row) {
    EXPECT_GT(form.fgBR.TextMatrix(row, 4).toDouble(), 20) << row;
    EXPECT_EQ(form.fgBR.TextMatrix(row, 5).count(QLatin1Char(',')), 500) << row;
  }
  EXPECT_EQ(beeps.count, 10);
  EXPECT_EQ(form.lblStatus.Caption(), QStringLiteral("COMM Close"));
  EXPECT_FALSE(form.MSComm.PortOpen());
  EXPECT_FALSE(form.tmrMain.Enabled());
  EXPECT_TRUE(sim.said("streaming stopped")) << sim.output();
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text.toStdString();
}

TEST(ProbeScan, TheClockShowsTheTimeWhileFramesArrive) {
  // Frames without echoes at the line rate of 115200 baud (22 frames of 512 bytes a second):
  // each one is recalculated and nothing stops the scan.
  Simulator sim({QStringLiteral("--echoes"), QStringLiteral("0,0,0"), QStringLiteral("--rate"),
                 QStringLiteral("22")});
  ASSERT_TRUE(sim.linked()) << sim.errors();

  ScriptedMessages messages;
  frmPatn form(profiles::VantaroTessel2E, sim.dir.path());
  // The clock label as the operator sees it when each receive tick has ended. A hidden result
  // label marked before the tick tells the ticks that recalculated.
  int recalculated = 0;
  std::vector<QString> wrong;
  const auto receive = form.tmrMain.onTimer;
  form.tmrMain.onTimer = [&] {
    const QDateTime before = QDateTime::currentDateTime();
    form.lbl[Lbl::PcRegressionPower].setCaption(QStringLiteral("marked"));
    receive();
    if (form.lbl[Lbl::PcRegressionPower].Caption() == QStringLiteral("marked")) return;
    ++recalculated;
    const QString shown = form.lbl[Lbl::Clock].Caption();
    if (shown != clockText(before) && shown != clockText(QDateTime::currentDateTime()))
      wrong.push_back(shown);
  };
  form.cmdStartComm.click();
  ASSERT_EQ(form.cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));
  QTest::qWait(1500);
  form.cmdStartComm.click();

  EXPECT_GT(recalculated, 10);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " ticks showed " << wrong.front().toStdString();
  EXPECT_EQ(form.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL), QStringLiteral("0.00"));
  EXPECT_TRUE(sim.said("streaming stopped")) << sim.output();
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text.toStdString();
}

}  // namespace
