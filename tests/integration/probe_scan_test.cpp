// A whole scan: the main window reads ten readings from the probe simulator and stops the unit,
// with the frames sent whole and with the bytes paced at the line rate of a real serial line.
#include "acquisition/reading_values.h"
#include "app/frm_patn.h"
#include "platform/forms/message_service.h"
#include "tools/probe_sim/frame_generator.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <ostream>
#include <vector>

namespace {

constexpr int kWaitMs = 60000;  // generous: only a broken link ever hits it
constexpr int kSeed = 1;

struct ScanRun {
  const char* name;
  QStringList simArguments;
  const char* started;  // what the simulator says when the stream starts
};

void PrintTo(const ScanRun& run, std::ostream* os) { *os << run.name; }

class ProbeScan : public ::testing::TestWithParam<ScanRun> {};

// The Data texts of the simulator's first frames, in the order it sends them.
std::vector<QString> simulatorFrames(int count) {
  FrameGenerator unit(FrameOptions{}, kSeed);
  std::vector<QString> texts;
  for (int n = 0; n < count; ++n) {
    const QByteArray frame = unit.next();
    std::array<uint8_t, 501> samples{};
    for (int i = 0; i < 500; ++i) samples[i] = uint8_t(frame[i]);
    texts.push_back(waveCsv(samples.data()));
  }
  return texts;
}

TEST_P(ProbeScan, TenReadingsFromTheSimulatorThenTheUnitIsStopped) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QProcess sim;
  sim.setProgram(QStringLiteral(PROBE_SIM_PATH));
  sim.setArguments(QStringList{QStringLiteral("--link"), dir.filePath(QStringLiteral("ports/com1")),
                               QStringLiteral("--seed"), QString::number(kSeed),
                               QStringLiteral("--rate"), QStringLiteral("200")} +
                   GetParam().simArguments);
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
  ASSERT_EQ(form.cmbBaudRate.Text(), QStringLiteral("115200"));
  form.cmdStartComm.click();
  ASSERT_EQ(form.cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));

  // The tenth reading stops the scan by itself.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return form.cmdStartComm.Caption() == QStringLiteral("&Start Scan"); }, kWaitMs));
  EXPECT_TRUE(simSaid(GetParam().started)) << simOutput.toStdString();
  EXPECT_EQ(form.nReading, 10);
  // Each reading holds one whole frame of the unit, in the order they were sent.
  const std::vector<QString> sent = simulatorFrames(200);
  size_t next = 0;
  for (int row = 1; row <= 10; ++row) {
    EXPECT_GT(form.fgBR.TextMatrix(row, ReadingGrid::colAL).toDouble(), 20) << row;
    const QString data = form.fgBR.TextMatrix(row, ReadingGrid::colData);
    EXPECT_EQ(data.count(QLatin1Char(',')), 500) << row;
    while (next < sent.size() && sent[next] != data) ++next;
    EXPECT_LT(next, sent.size()) << "row " << row << " is no frame the unit sent next";
    ++next;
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

const ScanRun kRuns[] = {
    {"WholeFrames", {}, "streaming started"},
    // 115200 baud carries about 115 bytes in each 10 ms receive tick: every frame spreads over
    // several ticks.
    {"PacedAt115200Baud", {QStringLiteral("--paced")}, "streaming started, paced at 115200 baud"},
};

INSTANTIATE_TEST_SUITE_P(Simulator, ProbeScan, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
