/*
 * Checks the simulator's frame generator against the receiver code that reads such frames. Frames
 * are joined into chunks, split again by cutChunk and searched by detectEchoes, and the result is
 * compared with what the generator noted while making each frame. The other tests look at the
 * generator alone: byte layout, positions, seeds and eye names. The noted positions and status
 * belong to the latest frame, so they are read before the following next() overwrites them.
 */
#include "tools/probe_sim/frame_generator.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "acquisition/echo_detection.h"
#include "acquisition/frame_cutter.h"

namespace {

struct EyeCase {
  SimulatedEye eye;
  const char* eyeType;  // the eye type the operator picks for such an eye
};

// The generator knows three kinds of eye, while the echo search takes finer types, so one
// simulated eye stands in for several of them.
const EyeCase kEyes[] = {
    {SimulatedEye::Phakic, "Normal"},
    {SimulatedEye::Phakic, "Dense Cat"},
    {SimulatedEye::Aphakic, "Aphakic"},
    {SimulatedEye::Pseudophakic, "Pseudo(PMMA)"},
    {SimulatedEye::Pseudophakic, "Pseudo(Silicon)"},
    {SimulatedEye::Pseudophakic, "Pseudo(Acrylic)"},
};

// Sends frames in chunks of three through the receiver's cutter and the echo search; returns
// how many frames were checked.
int checkThroughReceiver(FrameGenerator& generator, const QString& eyeType, bool manual,
                         short expectedEchoes, int chunks) {
  // Counts frames that came out of the cutter, so a lost frame shows in the return value as well
  // as in the size check.
  int checked = 0;
  for (int c = 0; c < chunks; ++c) {
    QByteArray chunk;
    std::vector<std::array<int, 3>> placed;
    std::vector<bool> statusZero;
    for (int k = 0; k < 3; ++k) {
      chunk += generator.next();
      placed.push_back(generator.lastEchoPositions());
      statusZero.push_back(generator.lastStatusZero());
    }
    const ChunkCut cut = cutChunk(QByteArrayView(chunk), true);
    EXPECT_FALSE(cut.bEarlyEtx);
    EXPECT_EQ(cut.frames.size(), 3u);
    // Both bounds are needed because the size check above does not stop the run when the cutter
    // returns too few or too many frames.
    for (size_t k = 0; k < cut.frames.size() && k < placed.size(); ++k) {
      // Zeroed for each frame, so everything behind the copied samples reads as silence.
      std::array<uint8_t, 1001> bytScan{};
      std::copy(cut.frames[k].samples.begin(), cut.frames[k].samples.end(), bytScan.begin());
      EXPECT_EQ(cut.frames[k].bStatusZero, statusZero[k]);
      const EchoResult r = detectEchoes(bytScan.data(), eyeType, manual, cut.frames[k].bStatusZero);
      EXPECT_EQ(r.nEcho, expectedEchoes) << eyeType.toStdString() << " frame " << k;
      // The echo count is not the number of echoes placed: an aphakic frame holds only echo 3, yet
      // a count of 3 with positions such as {0, 0, 291} is expected. With any other count the
      // positions are not compared.
      if (expectedEchoes == 3) {
        const std::array<short, 3> expected{static_cast<short>(placed[k][0]),
                                            static_cast<short>(placed[k][1]),
                                            static_cast<short>(placed[k][2])};
        EXPECT_EQ(r.nEchoPos, expected) << eyeType.toStdString();
      }
      ++checked;
    }
  }
  return checked;
}

TEST(FrameGenerator, EchoesAreFoundWhereTheyWerePlaced) {
  for (const EyeCase& c : kEyes) {
    FrameOptions options;
    options.eye = c.eye;
    FrameGenerator generator(options, 1234);
    // 40 chunks of 3 frames make the 120 checked frames.
    EXPECT_EQ(checkThroughReceiver(generator, QString::fromLatin1(c.eyeType), false, 3, 40), 120)
        << c.eyeType;
  }
}

TEST(FrameGenerator, UsualPositionsPerEye) {
  const struct {
    SimulatedEye eye;
    std::array<int, 3> positions;
  } cases[] = {{SimulatedEye::Phakic, {40, 100, 300}},
               {SimulatedEye::Aphakic, {0, 0, 290}},
               {SimulatedEye::Pseudophakic, {52, 0, 300}}};
  for (const auto& c : cases) {
    FrameOptions options;
    options.eye = c.eye;
    // Without jitter the first frame must show the base positions exactly.
    options.nJitter = 0;
    FrameGenerator generator(options, 1);
    generator.next();
    EXPECT_EQ(generator.lastEchoPositions(), c.positions);
  }
}

TEST(FrameGenerator, ChosenPositionsAndTheManualRelease) {
  FrameOptions options;
  options.echoPositions = std::array<int, 3>{30, 0, 250};
  // Interval 1 gives every frame status 0, which is the release; interval 0 below never gives it.
  // The first generator keeps its own copy of the options, so changing them later does not affect
  // it.
  options.nStatusInterval = 1;
  FrameGenerator released(options, 5);
  // No lens echo: a normal eye type finds three echoes only in a frame the probe released.
  checkThroughReceiver(released, QStringLiteral("Normal"), true, 3, 5);
  options.nStatusInterval = 0;
  FrameGenerator held(options, 5);
  checkThroughReceiver(held, QStringLiteral("Normal"), true, 1, 5);
}

TEST(FrameGenerator, FramesHaveTheProbeLayout) {
  for (const EyeCase& c : kEyes) {
    FrameOptions options;
    options.eye = c.eye;
    options.nStatusInterval = 4;
    // More than the minimum of 10, so the generator takes it unchanged and the frame has 514
    // bytes.
    options.nFiller = 12;
    FrameGenerator generator(options, 99);
    for (int k = 1; k <= 20; ++k) {
      const QByteArray frame = generator.next();
      ASSERT_EQ(frame.size(), 500 + 12 + 1 + 1);
      EXPECT_EQ(frame.indexOf('\x03'), frame.size() - 1) << "only the frame end is ETX";
      EXPECT_NE(frame.front(), ' ');
      // The status byte sits just before the ETX. The generator counts from 1, so frames 4, 8, 12,
      // 16 and 20 have status 0.
      EXPECT_EQ(frame[frame.size() - 2] == '\0', k % 4 == 0) << k;
      EXPECT_EQ(generator.lastStatusZero(), k % 4 == 0);
    }
  }
}

TEST(FrameGenerator, SeedMakesRunsRepeatableAndJitterVariesReadings) {
  FrameOptions options;
  FrameGenerator a(options, 42);
  FrameGenerator b(options, 42);
  FrameGenerator other(options, 43);
  bool differs = false;
  std::set<int> axial;
  for (int k = 0; k < 30; ++k) {
    const QByteArray fa = a.next();
    // Both generators must advance once per round, or equal seeds would no longer give equal
    // frames.
    EXPECT_EQ(fa, b.next());
    differs = differs || fa != other.next();
    axial.insert(a.lastEchoPositions()[2]);
  }
  EXPECT_TRUE(differs);
  EXPECT_GT(axial.size(), 1u);
  // The usual phakic position 300 with the default jitter of 2 allows 298 to 302.
  for (int p : axial) EXPECT_LE(std::abs(p - 300), 2);
}

TEST(FrameGenerator, EyeNames) {
  EXPECT_EQ(parseSimulatedEye(QStringLiteral("phakic")), SimulatedEye::Phakic);
  EXPECT_EQ(parseSimulatedEye(QStringLiteral("Aphakic")), SimulatedEye::Aphakic);
  EXPECT_EQ(parseSimulatedEye(QStringLiteral("pseudophakic")), SimulatedEye::Pseudophakic);
  EXPECT_FALSE(parseSimulatedEye(QStringLiteral("cataract")).has_value());
}

}  // namespace
