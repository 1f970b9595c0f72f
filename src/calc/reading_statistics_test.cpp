/*
 * Runs the column statistics, the row marks and the axial-length texts on small columns whose
 * results can be worked out by hand. The columns come from a helper that fills the unused rows
 * with 0, which counts as no reading. Besides ordinary readings, the cases cover empty, negative,
 * tiny and overflowing ones.
 */
#include "calc/reading_statistics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace calc {
namespace {

// The list must not hold more than ReadingGrid::readingCount values, since the copy does not check
// the array's end.
ReadingValues column(std::initializer_list<double> firstRows) {
  ReadingValues v{};
  std::copy(firstRows.begin(), firstRows.end(), v.begin());
  return v;
}

// The mean is 69.9 / 3 = 23.3; the squared deviations add up to 0.08, and sqrt(0.08 / 2) is 0.20.
TEST(ReadingStatistics, ThreeReadingsGiveMeanAndSampleDeviation) {
  const auto s = columnStatistics(column({23.10, 23.50, 23.30}));
  EXPECT_EQ(s.n, 3);
  EXPECT_EQ(s.avgText, "23.30");
  EXPECT_EQ(s.sdText, "0.20");
  EXPECT_EQ(s.cells[0], "23.10");
  EXPECT_EQ(s.cells[1], "23.50");
  EXPECT_EQ(s.cells[2], "23.30");
  for (int i = 3; i < ReadingGrid::readingCount; ++i) EXPECT_FALSE(s.cells[i]) << i;
  EXPECT_TRUE(s.failures.empty());
}

TEST(ReadingStatistics, OneReadingIsRewrittenWith2DecimalsAndHasNoDeviation) {
  const auto s = columnStatistics(column({23.456}));
  EXPECT_EQ(s.cells[0], "23.46");
  EXPECT_DOUBLE_EQ(s.values[0], 23.46);
  EXPECT_EQ(s.avgText, "23.46");
  EXPECT_EQ(s.sdText, "0.00");
}

TEST(ReadingStatistics, StatisticsWorkOnTheRewrittenValues) {
  // 1.004 and 1.006 become 1.00 and 1.01: mean 1.005 (stored below the half), SD 0.00707
  const auto s = columnStatistics(column({1.004, 1.006}));
  EXPECT_DOUBLE_EQ(s.sum, 2.01);
  EXPECT_EQ(s.avgText, "1.00");
  EXPECT_EQ(s.sdText, "0.01");
}

TEST(ReadingStatistics, EqualReadingsHaveNoDeviation) {
  const auto s = columnStatistics(column({3.2, 3.2, 3.2, 3.2}));
  EXPECT_EQ(s.avgText, "3.20");
  EXPECT_EQ(s.sdText, "0.00");
}

// Only two readings remain, so the deviation is sqrt(0.08 / 1), about 0.283. The negative cell
// gets no new text and keeps its value in values.
TEST(ReadingStatistics, ZeroAndNegativeCellsAreNoReadings) {
  const auto s = columnStatistics(column({-23.0, 23.10, 0, 23.50}));
  EXPECT_EQ(s.n, 2);
  EXPECT_FALSE(s.cells[0]);
  EXPECT_FALSE(s.cells[2]);
  EXPECT_EQ(s.avgText, "23.30");
  EXPECT_EQ(s.sdText, "0.28");
  EXPECT_DOUBLE_EQ(s.values[0], -23.0);
}

// With no readings the sum stays 0, so the division by n is skipped.
TEST(ReadingStatistics, EmptyColumnShowsZeros) {
  const auto s = columnStatistics(ReadingValues{});
  EXPECT_EQ(s.avgText, "0.00");
  EXPECT_EQ(s.sdText, "0.00");
  EXPECT_EQ(s.n, 0);
}

TEST(ReadingStatistics, TinyReadingCountsButAddsNothing) {
  // 0.001 is a reading that becomes "0.00": it counts in n but not in the sums.
  const auto s = columnStatistics(column({0.001, 5, 7}));
  EXPECT_EQ(s.cells[0], "0.00");
  EXPECT_EQ(s.n, 3);
  EXPECT_EQ(s.avgText, "4.00");
  EXPECT_EQ(s.sdText, "2.24");  // sqrt(((5 - 4)^2 + (7 - 4)^2) / 2)
}

// The second addition overflows, so the sum stays 1e308 while n is already 2 and the mean becomes
// 5e307. Squaring the deviations overflows as well, which is why only the first failure is
// examined.
TEST(ReadingStatistics, OverflowIsReportedAndTheSumKeepsItsValue) {
  const double big = 1e308;
  const auto s = columnStatistics(column({big, big}));
  ASSERT_FALSE(s.failures.empty());
  EXPECT_EQ(s.failures.front().number(), RuntimeErrors::kOverflow);
  EXPECT_EQ(s.sum, big);
  EXPECT_TRUE(std::isfinite(s.mean));
}

TEST(ReadingMarks, HighAndLowRows) {
  struct Case {
    std::initializer_list<double> al;
    // Expected rows count from 1, with 0 for no mark.
    int high, low;
  } cases[] = {
      {{23.10, 23.50, 23.30}, 2, 1},
      {{23.30, 23.30, 23.10}, 1, 3},  // a later equal value does not move the mark
      {{23.46}, 1, 1},                // one reading is both
      {{22.0, 22.0}, 1, 1},
      {{}, 0, 0},
      {{-1, 0, 23.0, 24.0}, 4, 3},  // negative and zero cells are never marked
  };
  for (const auto& c : cases) {
    const auto m = readingMarks(column(c.al));
    EXPECT_EQ(m.highRow, c.high);
    EXPECT_EQ(m.lowRow, c.low);
  }
}

TEST(ReadingStatistics, AverageAxialLengthGoesToTheBoxInTwoSteps) {
  EXPECT_FALSE(averageAxialLengthTexts("0.00"));
  const auto t = averageAxialLengthTexts("9.50");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->first, "9.50");
  EXPECT_EQ(t->second, "09.50");
  // Two integer digits are already there, so the pattern changes nothing.
  EXPECT_EQ(averageAxialLengthTexts("23.30")->second, "23.30");
}

}  // namespace
}  // namespace calc
