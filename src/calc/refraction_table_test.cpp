/*
 * Tests the rounding to half dioptres and the table built on it. Simple lambdas stand for the lens
 * formulas, so each expected refraction follows directly from the power of its row.
 */
#include "calc/refraction_table.h"

#include "calc/checked_math.h"

#include <gtest/gtest.h>

#include <vector>

namespace calc {
namespace {

// Negative powers also go by the fraction above the floor: -1.76 is -2 + 0.24 and gives -2, while
// -1.75 is -2 + 0.25 and gives -1.5.
TEST(RefractionTable, RoundOffBands) {
  // The last three carry more decimals than a rounded power: every fraction still has a band.
  struct Case {
    double in, out;
  } cases[] = {
      {20.73, 21},   {20.24, 20},   {20.25, 20.5}, {20.50, 20.5}, {20.51, 21},   {21.70, 22},
      {21.26, 21.5}, {21.24, 21},   {20.00, 20},   {20.99, 21},   {-1.3, -1},    {-0.01, 0},
      {-1.76, -2},   {-1.75, -1.5}, {0, 0},        {20.996, 21},  {20.2449, 20}, {20.5049, 20.5},
  };
  for (const auto& c : cases) EXPECT_EQ(mGetRnd_Off(c.in), c.out) << c.in;
}

std::vector<QString> powerTexts(const RefractionTable& t) {
  std::vector<QString> v;
  for (const auto& row : t.rows) v.push_back(row.powerText);
  return v;
}

TEST(RefractionTable, NineRowsAroundTheRoundedPower) {
  const auto t = refractionTable(20.73, [](double p) { return 21 - p; });
  EXPECT_EQ(t.centre, 21);
  ASSERT_EQ(t.rows.size(), 9u);
  EXPECT_EQ(powerTexts(t), (std::vector<QString>{"19.00", "19.50", "20.00", "20.50", "21.00",
                                                 "21.50", "22.00", "22.50", "23.00"}));
  // Grid row 0 is the header and has no entry in rows, hence the - 1.
  EXPECT_EQ(t.rows[IolGrid::rowTarget - 1].refractionText, "0.00");
  EXPECT_EQ(t.rows[0].refractionText, "2.00");
  EXPECT_EQ(t.rows[8].refractionText, "-2.00");
}

// 20.249 becomes 20.25, whose fraction 0.25 is the first in the half band.
TEST(RefractionTable, PowerIsRoundedTo2DecimalsFirst) {
  EXPECT_EQ(refractionTable(20.249, [](double) { return 0.0; }).centre, 20.5);
}

// -0.01 has floor -1 and fraction 0.99, so its centre is 0, written without a sign.
TEST(RefractionTable, NegativePowers) {
  const auto t = refractionTable(-1.3, [](double) { return 0.0; });
  EXPECT_EQ(t.centre, -1);
  EXPECT_EQ(t.rows.front().powerText, "-3.00");
  EXPECT_EQ(t.rows.back().powerText, "1.00");
  EXPECT_EQ(
      refractionTable(-0.01, [](double) { return 0.0; }).rows[IolGrid::rowTarget - 1].powerText,
      "0.00");
}

TEST(RefractionTable, FailedCellKeepsNoTextAndTheRowsGoOn) {
  const auto t = refractionTable(20, [](double p) { return checkedDiv(1, p - 19); });
  ASSERT_EQ(t.rows.size(), 9u);
  EXPECT_EQ(t.rows[2].powerText, "19.00");
  EXPECT_FALSE(t.rows[2].refractionText);
  ASSERT_TRUE(t.rows[2].failure);
  EXPECT_EQ(t.rows[2].failure->number(), RuntimeErrors::kDivisionByZero);
  EXPECT_EQ(t.rows[3].refractionText, "2.00");
  EXPECT_FALSE(t.rows[3].failure);
}

// The count includes the header row, so 4 leaves three rows.
TEST(RefractionTable, RowCountFollowsTheGrid) {
  EXPECT_EQ(refractionTable(
                20, [](double) { return 0.0; }, 4)
                .rows.size(),
            3u);
}

}  // namespace
}  // namespace calc
