// A probe unit that does not answer the start command on a real line, and one that answers late.
#include "app/frm_patn.h"
#include "platform/forms/message_service.h"
#include "tests/support/probe_sim_test_support.h"
#include "tests/support/pty_probe_test_support.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kWaitMs = Simulator::kWaitMs;
constexpr qint64 kAnswerTimeMs = 5000;

// Nothing writes to the line: five seconds after Start one box names the port, and the link is
// stopped without the stop command.
TEST(ProbeAnswer, ALineThatStaysSilentIsReportedOnceAndTheLinkStops) {
  QTemporaryDir dir;
  PtyProbe silent(dir.path());
  ScriptedMessages messages;
  frmPatn form(profiles::VantaroTessel2E, dir.path());
  QElapsedTimer sinceStart;
  sinceStart.start();
  form.cmdStartComm.click();
  ASSERT_EQ(silent.received(), QByteArray(1, 5));
  ASSERT_EQ(form.lblStatus.Caption(), QStringLiteral("COMM Send"));

  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return form.cmdStartComm.Caption() == QStringLiteral("&Start Scan"); }, kWaitMs));
  EXPECT_GE(sinceStart.elapsed(), kAnswerTimeMs);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            QStringLiteral("The probe unit does not answer on port 1 (%1 through ports/com1).\r\n"
                           "Check that it is switched on and connected to this port, or choose "
                           "its port in the Settings.")
                .arg(silent.slaveName()));
  EXPECT_EQ(messages.shown[0].title, QStringLiteral("Hardware Failure"));
  EXPECT_EQ(form.lblStatus.Caption(), QStringLiteral("COMM Close"));
  EXPECT_EQ(form.lblStatus.ForeColor(), OleColors::kRed);
  EXPECT_FALSE(form.MSComm.PortOpen());
  EXPECT_FALSE(form.tmrMain.Enabled());
  QTest::qWait(50);  // a tick that was still due finds the timer off
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_TRUE(silent.received(0).isEmpty());  // no stop command
}

// The unit's first frame comes one and a half seconds after the start command: well within its
// time, so the scan reads on as usual.
TEST(ProbeAnswer, AUnitThatAnswersWithinItsTimeIsScannedAsUsual) {
  Simulator sim({QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--rate"),
                 QStringLiteral("200"), QStringLiteral("--answer-after"), QStringLiteral("1500")});
  ASSERT_TRUE(sim.linked()) << sim.errors();
  ScriptedMessages messages;
  CountingBeeps beeps;
  frmPatn form(profiles::VantaroTessel2E, sim.folder());
  QElapsedTimer sinceStart;
  sinceStart.start();
  form.cmdStartComm.click();
  ASSERT_TRUE(sim.waitUntilSaid("streaming started")) << sim.output();

  ASSERT_TRUE(QTest::qWaitFor([&] { return form.nReading >= 1; }, kWaitMs));
  EXPECT_GE(sinceStart.elapsed(), 1500);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return form.cmdStartComm.Caption() == QStringLiteral("&Start Scan"); }, kWaitMs));
  EXPECT_EQ(form.nReading, 10);
  EXPECT_TRUE(sim.waitUntilSaid("streaming stopped")) << sim.output();
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text.toStdString();
}

}  // namespace
