// Scans against the probe simulator: the main window reads ten readings and stops the unit, the
// readings do not depend on the locale, and the clock goes on showing the time while frames arrive.
#include "app/clock_text.h"
#include "app/frm_patn.h"
#include "platform/forms/message_service.h"
#include "tests/support/number_locale_test_support.h"
#include "tests/support/probe_sim_test_support.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <vector>

namespace {

constexpr int kWaitMs = Simulator::kWaitMs;

TEST(ProbeScan, TenReadingsFromTheSimulatorThenTheUnitIsStopped) {
  Simulator sim({QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--rate"),
                 QStringLiteral("200")});
  ASSERT_TRUE(sim.linked()) << sim.errors();

  ScriptedMessages messages;
  CountingBeeps beeps;
  frmPatn form(profiles::VantaroTessel2E, sim.folder());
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
  EXPECT_TRUE(sim.waitUntilSaid("streaming stopped")) << sim.output();
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text.toStdString();
}

// What a scan leaves in the window: the readings with their average and deviation rows, the
// axial length, and both lenses' powers and refraction tables.
QStringList scanResults(ScopedNumberLocale::Kind locale) {
  // Without jitter every frame is the same, so the readings do not depend on which frames the
  // receive ticks happen to capture.
  Simulator sim({QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--rate"),
                 QStringLiteral("200"), QStringLiteral("--jitter"), QStringLiteral("0")});
  EXPECT_TRUE(sim.linked()) << sim.errors();
  const ScopedNumberLocale scope(locale);
  if (locale == ScopedNumberLocale::Kind::DecimalComma && !scope.cLibraryComma())
    std::printf("no C library locale with a decimal comma is installed; only Qt's is set\n");

  ScriptedMessages messages;
  CountingBeeps beeps;
  frmPatn form(profiles::VantaroTessel2E, sim.folder());
  form.txtFld[3].setText(QStringLiteral("44.25"));
  form.txtFld[4].setText(QStringLiteral("7.61"));
  form.txtFld[10].setText(QStringLiteral("118.4"));
  form.txtFld[15].setText(QStringLiteral("115.3"));
  form.cmdStartComm.click();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return form.cmdStartComm.Caption() == QStringLiteral("&Start Scan"); }, kWaitMs));
  EXPECT_EQ(form.nReading, 10);
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text.toStdString();

  QStringList results;
  for (int row = 1; row <= 12; ++row)
    for (int col = 1; col <= 4; ++col) results << form.fgBR.TextMatrix(row, col);
  results << form.txtALX.Text() << form.txtFld[3].Text() << form.txtFld[4].Text()
          << form.lbl[2].Caption() << form.lbl[8].Caption() << form.lbl[10].Caption();
  for (const FlexGrid& table : form.fgIOL1)
    for (int row = 1; row < table.Rows(); ++row)
      results << table.TextMatrix(row, 0) << table.TextMatrix(row, 1);
  return results;
}

// A desktop set up for German (or any language that writes a decimal comma) gets the readings and
// lens powers of the C locale from the same frames.
TEST(ProbeScan, ReadingsDoNotDependOnTheLocale) {
  const QStringList c = scanResults(ScopedNumberLocale::Kind::C);
  ASSERT_EQ(c[3].toStdString(), "23.16");  // row 1, AL
  const QStringList comma = scanResults(ScopedNumberLocale::Kind::DecimalComma);
  EXPECT_EQ(comma.join(QLatin1Char('|')).toStdString(), c.join(QLatin1Char('|')).toStdString());
}

TEST(ProbeScan, TheClockShowsTheTimeWhileFramesArrive) {
  // Frames without echoes, paced at the port's 115200 baud: each one is recalculated and nothing
  // stops the scan.
  Simulator sim({QStringLiteral("--echoes"), QStringLiteral("0,0,0"), QStringLiteral("--rate"),
                 QStringLiteral("22"), QStringLiteral("--paced")});
  ASSERT_TRUE(sim.linked()) << sim.errors();

  ScriptedMessages messages;
  frmPatn form(profiles::VantaroTessel2E, sim.folder());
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
  EXPECT_TRUE(QTest::qWaitFor([&] { return recalculated >= 10; }, kWaitMs));
  form.cmdStartComm.click();

  EXPECT_TRUE(wrong.empty()) << wrong.size() << " ticks showed " << wrong.front().toStdString();
  EXPECT_EQ(form.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL), QStringLiteral("0.00"));
  EXPECT_TRUE(sim.waitUntilSaid("streaming stopped")) << sim.output();
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text.toStdString();
}

}  // namespace
