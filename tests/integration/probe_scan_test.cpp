// A whole scan: the main window reads ten readings from the probe simulator and stops the unit.
#include "app/frm_patn.h"
#include "platform/forms/message_service.h"
#include "probe_sim_test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kWaitMs = ProbeSimulator::kWaitMs;

TEST(ProbeScan, TenReadingsFromTheSimulatorThenTheUnitIsStopped) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ProbeSimulator sim(dir.path(), 1, 200);
  ASSERT_TRUE(sim.ready()) << sim.errors().toStdString();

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
  EXPECT_TRUE(sim.said("streaming stopped")) << sim.output().toStdString();
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text.toStdString();

  EXPECT_TRUE(sim.stop());
}

}  // namespace
