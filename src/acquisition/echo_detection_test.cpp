/*
 * Builds synthetic frames from spans of equal samples and compares the search with fixed expected
 * results. A table of cases runs through detectEchoes as a parameterized test, covering limits of
 * levels, gates and tolerances and the eye types and capture flags that open the alternative third
 * echo. A separate test steps an EchoDetector through a frame to see the count grow, and another
 * pins the manual caption.
 */
#include "acquisition/echo_detection.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Buffer = std::array<uint8_t, 1001>;

struct Span {
  int first;
  int last;
  uint8_t value;
};

// Spans are written in order and a later one overwrites an earlier one, so {34, 39, 151} followed
// by {36, 36, 150} leaves a single 150 among the 151s. Samples no span covers stay 0, which passes
// the rise, lead-in and zero tests.
Buffer makeFrame(const std::vector<Span>& spans) {
  Buffer frame{};
  for (const Span& s : spans)
    for (int i = s.first; i <= s.last; ++i) frame[i] = s.value;
  return frame;
}

// One strong run in each gate, with zeros in front. Each echo is taken at the first sample of its
// run; the run at 120 to 122 also uses up three of the ten hits tolerated in gate 2.
const std::initializer_list<Span> kThreeEchoes = {{40, 42, 255}, {120, 122, 255}, {300, 302, 255}};

// The added spans come last, so they can reshape the base: {294, 299, 180} removes the zeros
// before 300 and with them the rise there.
std::vector<Span> with(std::initializer_list<Span> base, std::initializer_list<Span> more) {
  std::vector<Span> all(base);
  all.insert(all.end(), more);
  return all;
}

struct EchoCase {
  const char* name;
  std::vector<Span> spans;
  const char* eyeType;
  bool manual;
  bool fs;
  short nEcho;
  // Can be filled although nEcho is 0, because voiding the echoes resets only the count.
  std::array<short, 3> positions;
  short gate2Hits;
  // Stops at 10: strong samples at 5 to 16 and at 180 are 13 hits, yet 10 is expected. The one at
  // 180 voids echoes 1 and 2 before gate 3 is reached.
  short outsideHits;
};

// Several cases sit on either side of a limit. In gate 2 the base gives 3 hits: a span of 130 to
// 136 adds 7 and reaches the tolerated 10, while 130 to 137 adds 8 and voids the echoes.
std::vector<EchoCase> echoCases() {
  // clang-format off
  return {
      {"three echoes", with(kThreeEchoes, {}),
       "Normal", false, false, 3, {40, 120, 300}, 3, 0},
      {"ten strong samples in gate 2 are tolerated", with(kThreeEchoes, {{130, 136, 255}}),
       "Normal", false, false, 3, {40, 120, 300}, 10, 0},
      {"the eleventh in gate 2 voids the echoes", with(kThreeEchoes, {{130, 137, 255}}),
       "Normal", false, false, 0, {40, 120, 0}, 10, 0},
      {"aphakic third echo after a zero", with(kThreeEchoes, {{130, 137, 255}}),
       "Aphakic", false, false, 3, {40, 120, 300}, 10, 0},
      {"aphakic needs an exact zero", {{200, 299, 1}, {300, 302, 255}},
       "Aphakic", false, false, 0, {0, 0, 0}, 0, 0},
      {"aphakic zero at 250", {{200, 299, 1}, {250, 250, 0}, {300, 302, 255}},
       "Aphakic", false, false, 3, {0, 0, 300}, 0, 0},
      {"transmit pulse and a strong sample outside the gates",
       with(kThreeEchoes, {{5, 16, 255}, {180, 180, 255}}),
       "Normal", false, false, 0, {40, 120, 0}, 3, 10},
      {"204 is a candidate", {{40, 40, 204}},
       "Normal", false, false, 1, {40, 0, 0}, 0, 0},
      {"203 is not", {{40, 40, 203}},
       "Normal", false, false, 0, {0, 0, 0}, 0, 0},
      {"a predecessor of 150 lets the rise pass", {{34, 39, 151}, {36, 36, 150}, {40, 40, 255}},
       "Normal", false, false, 1, {40, 0, 0}, 0, 0},
      {"predecessors of 151 do not", {{34, 39, 151}, {40, 40, 255}},
       "Normal", false, false, 0, {0, 0, 0}, 0, 0},
      {"no rise at 25, a later candidate in gate 1",
       {{19, 24, 180}, {25, 25, 255}, {26, 26, 100}, {27, 31, 180}, {32, 32, 255}},
       "Normal", false, false, 1, {32, 0, 0}, 0, 0},
      {"echo 2 right after echo 1 at 77", {{71, 76, 180}, {72, 72, 100}, {77, 78, 255}},
       "Normal", false, false, 2, {77, 78, 0}, 1, 0},
      {"no echo 2 without a low sample at 72 to 76", {{71, 71, 100}, {72, 76, 180}, {77, 78, 255}},
       "Normal", false, false, 1, {77, 0, 0}, 1, 0},
      {"no rise after echo 2, a later candidate in gate 3",
       with(kThreeEchoes, {{294, 299, 180}, {350, 350, 255}}),
       "Normal", false, false, 3, {40, 120, 350}, 3, 0},
      {"aphakic with echo 2 takes only the rise test", with(kThreeEchoes, {{294, 299, 180}}),
       "Aphakic", false, false, 2, {40, 120, 0}, 3, 0},
      {"later candidates leave the echoes", with(kThreeEchoes, {{400, 401, 255}, {180, 180, 255}}),
       "Normal", false, false, 3, {40, 120, 300}, 3, 1},
      {"pseudophakic skips gate 2", with(kThreeEchoes, {{130, 160, 255}}),
       "Pseudo(PMMA)", false, false, 3, {40, 0, 300}, 0, 0},
      {"pseudophakic keeps echo 1 after the outside counter voids it",
       with(kThreeEchoes, {{5, 16, 255}, {180, 180, 255}}),
       "Pseudo(Silicon)", false, false, 3, {40, 0, 300}, 0, 10},
      {"pseudophakic without echo 1", {{300, 302, 255}},
       "Pseudo(Acrylic)", false, false, 3, {0, 0, 300}, 0, 0},
      {"pseudophakic needs the lead-in", with(kThreeEchoes, {{5, 30, 100}}),
       "Pseudo(PMMA)", false, false, 1, {40, 0, 0}, 0, 0},
      {"pseudophakic needs a zero before echo 3", with(kThreeEchoes, {{200, 299, 20}}),
       "Pseudo(PMMA)", false, false, 1, {40, 0, 0}, 0, 0},
      {"a lead-in sample of exactly 75 passes", with(kThreeEchoes, {{5, 30, 100}, {30, 30, 75}}),
       "Pseudo(PMMA)", false, false, 3, {40, 0, 300}, 0, 0},
      {"letter case of the pseudophakic types matters", {{40, 40, 255}, {300, 300, 255}},
       "pseudo(pmma)", false, false, 1, {40, 0, 0}, 0, 0},
      {"released manual frame without echo 2", {{40, 42, 255}, {300, 302, 255}},
       "Normal", true, true, 3, {40, 0, 300}, 0, 0},
      {"manual frame without the FS flag", {{40, 42, 255}, {300, 302, 255}},
       "Normal", true, false, 1, {40, 0, 0}, 0, 0},
      {"FS flag in automatic capture", {{40, 42, 255}, {300, 302, 255}},
       "Normal", false, true, 1, {40, 0, 0}, 0, 0},
      {"a released transmit pulse without lead-in is no retina", {{0, 30, 210}, {300, 302, 255}},
       "Dense Cat", true, true, 0, {0, 0, 0}, 0, 10},
  };
  // clang-format on
}

// GoogleTest finds this overload by its argument type and prints the case name instead of raw
// bytes.
void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }

class EchoDetectionTest : public ::testing::TestWithParam<EchoCase> {};

TEST_P(EchoDetectionTest, FindsTheEchoesOfTheFrame) {
  const EchoCase& c = GetParam();
  const Buffer frame = makeFrame(c.spans);
  const EchoResult r = detectEchoes(frame.data(), QString::fromLatin1(c.eyeType), c.manual, c.fs);
  EXPECT_EQ(r.nEcho, c.nEcho);
  EXPECT_EQ(r.nEchoPos, c.positions);
  EXPECT_EQ(r.nGate2Hits, c.gate2Hits);
  EXPECT_EQ(r.nOutsideHits, c.outsideHits);
}

INSTANTIATE_TEST_SUITE_P(Frames, EchoDetectionTest, ::testing::ValuesIn(echoCases()),
                         [](const auto& info) {
                           std::string name;
                           // Test names may hold only letters, digits and underscores, so "204 is
                           // a candidate" becomes 204_is_a_candidate. Case names must still differ
                           // after the replacement, since GoogleTest rejects duplicates.
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(EchoDetector, CountIsKnownAtEveryPositionOfTheLoop) {
  // The graph loop asks for each position in turn; the echo count grows as the gates are passed.
  const Buffer frame = makeFrame(kThreeEchoes);
  EchoDetector detector(QStringLiteral("Normal"), false, false);
  std::vector<std::pair<int, short>> seen;
  for (int i = 0; i <= 500; ++i) {
    detector.sample(i, frame.data());
    // Looks just before and at the first sample of each echo, so a count that rises one position
    // early or late fails.
    if (i == 39 || i == 40 || i == 119 || i == 120 || i == 299 || i == 300 || i == 500)
      seen.emplace_back(i, detector.nEcho());
  }
  const std::vector<std::pair<int, short>> expected = {{39, 0},  {40, 1},  {119, 1}, {120, 2},
                                                       {299, 2}, {300, 3}, {500, 3}};
  EXPECT_EQ(seen, expected);
}

TEST(EchoDetection, ManualCaptionIsTheExactText) {
  // The ampersand belongs to the compared text, so the caption without it is not manual capture.
  EXPECT_TRUE(isManualCapture(QStringLiteral("M&anual")));
  EXPECT_FALSE(isManualCapture(QStringLiteral("Manual")));
  EXPECT_FALSE(isManualCapture(QStringLiteral("&Auto")));
}

}  // namespace
