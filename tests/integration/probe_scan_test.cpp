// A whole scan: the main window reads ten readings from the probe simulator and stops the unit.
#include "app/frm_patn.h"
#include "platform/forms/message_service.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kWaitMs = 60000;  // generous: only a broken link ever hits it

TEST(ProbeScan, TenReadingsFromTheSimulatorThenTheUnitIsStopped) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QProcess sim;
  sim.setProgram(QStringLiteral(PROBE_SIM_PATH));
  sim.setArguments({QStringLiteral("--link"), dir.filePath(QStringLiteral("ports/com1")),
                    QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--rate"),
                    QStringLiteral("200")});
  sim.start();
  ASSERT_TRUE(sim.waitForStarted(kWaitMs));
  QByteArray simOutput;
  const auto simSaid = [&](const char* text) {
    simOutput += sim.readAllStandardOutput();
    return simOutput.contains(text);
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return simSaid("linked as"); }, kWaitMs))
      << sim.readAllStandardError().toStdString();

  ScriptedMessages messages;
  CountingBeeps beeps;
  frmPatn form(profiles::VantaroTessel2E, dir.path());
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
  EXPECT_TRUE(QTest::qWaitFor([&] { return simSaid("streaming stopped"); }, kWaitMs))
      << simOutput.toStdString();
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text.toStdString();

  sim.terminate();
  EXPECT_TRUE(sim.waitForFinished(kWaitMs));
}

}  // namespace
