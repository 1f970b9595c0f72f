// A continuous scan from a probe on a real serial line: the simulator paces its bytes at the
// 115200 baud the port is set to, about 115 bytes in each 10 ms receive tick, so every frame
// spreads over several ticks.
#include "acquisition/reading_values.h"
#include "app/frm_patn.h"
#include "platform/forms/message_service.h"
#include "tools/probe_sim/frame_generator.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <vector>

namespace {

constexpr int kWaitMs = 60000;  // generous: only a broken link ever hits it
constexpr int kSeed = 7;

// The Data texts of the unit's first frames, in the order the simulator sends them.
std::vector<QString> unitFrames(int count) {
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

TEST(ProbeAtTheLineRate, TenReadingsEachFromOneWholeFrameThenTheUnitIsStopped) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QProcess sim;
  sim.start(QStringLiteral(PROBE_SIM_PATH),
            {QStringLiteral("--link"), dir.filePath(QStringLiteral("ports/com1")),
             QStringLiteral("--seed"), QString::number(kSeed), QStringLiteral("--rate"),
             QStringLiteral("200"), QStringLiteral("--paced")});
  QByteArray said;
  const auto simSays = [&](const char* text) {
    return QTest::qWaitFor(
        [&] {
          said += sim.readAllStandardOutput();
          return said.contains(text);
        },
        kWaitMs);
  };
  ASSERT_TRUE(simSays("linked as")) << sim.readAllStandardError().toStdString();

  ScriptedMessages messages;
  CountingBeeps beeps;
  frmPatn form(profiles::VantaroTessel2E, dir.path());
  ASSERT_EQ(form.cmbBaudRate.Text(), QStringLiteral("115200"));
  ASSERT_EQ(form.cmdContOnOff.Caption(), QStringLiteral("&Conteneous ON"));
  form.cmdStartComm.click();
  ASSERT_EQ(form.cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));
  EXPECT_TRUE(simSays("streaming started, paced at 115200 baud")) << said.toStdString();

  // The tenth reading stops the scan by itself.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return form.cmdStartComm.Caption() == QStringLiteral("&Start Scan"); }, kWaitMs));
  EXPECT_EQ(form.nReading, 10);
  // Each reading holds a whole frame of the unit, in the order they were sent.
  const std::vector<QString> sent = unitFrames(200);
  size_t next = 0;
  for (int row = 1; row <= 10; ++row) {
    EXPECT_GT(form.fgBR.TextMatrix(row, ReadingGrid::colAL).toDouble(), 20) << row;
    const QString data = form.fgBR.TextMatrix(row, ReadingGrid::colData);
    while (next < sent.size() && sent[next] != data) ++next;
    EXPECT_LT(next, sent.size()) << "row " << row << " is no frame the unit sent after row "
                                 << row - 1;
    ++next;
  }
  EXPECT_EQ(beeps.count, 10);
  EXPECT_EQ(form.lblStatus.Caption(), QStringLiteral("COMM Close"));
  EXPECT_FALSE(form.MSComm.PortOpen());
  EXPECT_FALSE(form.tmrMain.Enabled());
  EXPECT_TRUE(simSays("streaming stopped")) << said.toStdString();  // EOT reached the unit
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text.toStdString();

  sim.terminate();
  EXPECT_TRUE(sim.waitForFinished(kWaitMs));
}

}  // namespace
