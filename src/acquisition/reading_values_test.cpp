/*
 * Checks the conversions from velocity and echo positions to cell texts, the frame text and the
 * closed-link caption. The distance cases pass their velocity through mmPerSample before calling
 * readingCells, so they depend on both functions. Expected values are mostly exact texts, which
 * pins the number formatting along with the arithmetic.
 */
#include "acquisition/reading_values.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "calc/number_format.h"

#include <array>

namespace {

TEST(MmPerSample, IsTheVelocityOverTwentyThousand) {
  const struct {
    double velocity;
    const char* text;
  } cases[] = {{1548, "0.0774"},  {1544, "0.0772"},  {1532, "0.0766"},
               {1689, "0.08445"}, {1527, "0.07635"}, {0, "0"}};
  for (const auto& c : cases) {
    // The text check covers the formatting through generalNumber, the next one the number itself;
    // velocity 0 must give plain "0".
    EXPECT_EQ(calc::generalNumber(mmPerSample(c.velocity)), c.text);
    EXPECT_DOUBLE_EQ(mmPerSample(c.velocity), c.velocity / 20000);
  }
}

// One row of the table: the inputs of readingCells, with the velocity in place of the millimetre
// factor, and the four texts expected back.
struct DistanceCase {
  const char* eyeType;
  double velocity;
  double cf;
  std::array<short, 3> echoes;
  ReadingCells cells;
};

TEST(ReadingCells, FollowTheEyeType) {
  const DistanceCase cases[] = {
      {"Normal", 1548, 0, {40, 120, 300}, {"3.096", "6.192", "13.932", "23.22"}},
      {"Dense Cat", 1548, 0, {40, 120, 300}, {"3.096", "6.192", "13.932", "23.22"}},
      {"Manual", 1548, 0, {40, 120, 300}, {"3.096", "6.192", "13.932", "23.22"}},
      // The factor is added to every distance of its own.
      {"Normal", 1548, 0.1, {40, 120, 300}, {"3.196", "6.292", "14.032", "23.32"}},
      {"Pseudo(Silicon)", 1527, 0, {40, 0, 300}, {"3.054", "0.9", "18.951", "22.905"}},
      {"Pseudo(PMMA)", 1527, 0, {40, 0, 300}, {"3.054", "0.7", "19.151", "22.905"}},
      {"Pseudo(Acrylic)", 1527, 0, {40, 0, 300}, {"3.054", "0.7", "19.151", "22.905"}},
      {"Pseudo(PMMA)", 1527, 0, {0, 0, 300}, {"0", "0.7", "22.205", "22.905"}},
      {"Aphakic", 1532, 0, {40, 120, 300}, {"0", "0", "0", "22.98"}},
      {"Normal", 1548, 0, {40, 40, 300}, {"3.096", "0", "20.124", "23.22"}},
      // Echo 2 missing: the lens distance is negative and shows as "0.00".
      {"Normal", 1548, 0, {40, 0, 300}, {"3.096", "0.00", "23.22", "23.22"}},
      {"Normal", 1548, -0.5, {40, 40, 300}, {"2.596", "0.00", "19.624", "22.72"}},
      // No velocity: every distance is the factor, the pseudophakic VIT minus the lens.
      {"Normal", 0, 0.25, {40, 120, 300}, {"0.25", "0.25", "0.25", "0.25"}},
      {"Normal", 0, -0.25, {40, 120, 300}, {"-0.25", "0.00", "-0.25", "-0.25"}},
      {"Pseudo(Silicon)", 0, 0, {40, 0, 300}, {"0", "0.9", "-0.9", "0"}},
  };
  for (const DistanceCase& c : cases) {
    const ReadingCells cells =
        readingCells(QString::fromLatin1(c.eyeType), c.echoes, mmPerSample(c.velocity), c.cf);
    // Comparing cell by cell lets a failure show which distance is off, which one comparison of
    // the whole struct would not.
    EXPECT_EQ(cells.sAcd, c.cells.sAcd) << c.eyeType << " " << c.velocity << " " << c.cf;
    EXPECT_EQ(cells.sLt, c.cells.sLt) << c.eyeType << " " << c.velocity << " " << c.cf;
    EXPECT_EQ(cells.sVit, c.cells.sVit) << c.eyeType << " " << c.velocity << " " << c.cf;
    EXPECT_EQ(cells.sAl, c.cells.sAl) << c.eyeType << " " << c.velocity << " " << c.cf;
  }
}

TEST(ReadingCells, ManualCaptureKeepsOnlyTheAxialLength) {
  // 300 * 0.0774 + 0.1 = 23.32; the factor is added to the axial length only, and the other cells
  // stay "0".
  const ReadingCells expected{"0", "0", "0", "23.32"};
  EXPECT_EQ(manualReadingCells(300, mmPerSample(1548), 0.1), expected);
}

TEST(WaveCsv, HoldsTheFrameAsFiveHundredAndOneValues) {
  // The buffer is longer than the 501 positions read, so the count below also proves that waveCsv
  // stops after position 500.
  std::array<uint8_t, 1001> frame{};
  // Position 500 is left at 0. The values wrap at 256, so position 255 holds 255, position 256
  // holds 0 and position 499 holds 499 - 256 = 243.
  for (int i = 0; i < 500; ++i) frame[i] = static_cast<uint8_t>(i % 256);
  const QString text = waveCsv(frame.data());
  const QStringList values = text.split(QLatin1Char(','));
  ASSERT_EQ(values.size(), 501);
  EXPECT_TRUE(text.startsWith(QLatin1String("0,1,2,")));
  EXPECT_EQ(values[255], "255");
  EXPECT_EQ(values[256], "0");
  EXPECT_EQ(values[499], "243");
  EXPECT_EQ(values[500], "0");

  QString built;
  // Appending sample by sample to an empty string must give the same text as the one-call form,
  // with no comma at either end.
  for (int i = 0; i <= 500; ++i) appendWaveCsv(built, frame[i]);
  EXPECT_EQ(built, text);
}

TEST(LinkStatus, ClosedIsTheTrimmedCaption) {
  EXPECT_TRUE(isLinkClosed(QStringLiteral("COMM Close")));
  // Blanks are dropped at both ends only; the one inside the caption has to match, and so does the
  // case of the letters, as the last check shows.
  EXPECT_TRUE(isLinkClosed(QStringLiteral("  COMM Close ")));
  EXPECT_FALSE(isLinkClosed(QStringLiteral("COMM Open")));
  EXPECT_FALSE(isLinkClosed(QStringLiteral("COMM Read")));
  EXPECT_FALSE(isLinkClosed(QStringLiteral("COMM close")));
}

}  // namespace
