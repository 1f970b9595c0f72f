/*
 * Checks the range limits, the rewrite of K1 and K2 and the rounding of the mean, with values on
 * and just beyond each limit.
 */
#include "calc/keratometry.h"

#include <gtest/gtest.h>

namespace calc {
namespace {

// Each limit is paired with a neighbour 0.01 or so outside it, so a shifted or exclusive limit
// fails.
TEST(Keratometry, UnitIsToldByRange) {
  struct Case {
    double value;
    KUnit unit;
    const char* label;
    double diopters;
  } cases[] = {
      {7.5, KUnit::Millimetres, "mm", 45},
      {44, KUnit::Diopters, "D", 44},
      {12, KUnit::OutOfRange, "", 0},
      {6.1, KUnit::Millimetres, "mm", 337.5 / 6.1},
      {11.99, KUnit::Millimetres, "mm", 337.5 / 11.99},
      {6.09, KUnit::OutOfRange, "", 0},
      {28.99, KUnit::Diopters, "D", 28.99},
      {55, KUnit::Diopters, "D", 55},
      {55.01, KUnit::OutOfRange, "", 0},
      {28.98, KUnit::OutOfRange, "", 0},
      {0, KUnit::OutOfRange, "", 0},
      {-44, KUnit::OutOfRange, "", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kUnitOf(c.value), c.unit) << c.value;
    EXPECT_EQ(kUnitLabel(kUnitOf(c.value)), c.label) << c.value;
    EXPECT_DOUBLE_EQ(keratometryDiopters(c.value), c.diopters) << c.value;
  }
  // The radius conversion mirrors the other one: 44 is divided into 337.5, 7.67 stays, and 12
  // gives 0.
  EXPECT_DOUBLE_EQ(keratometryRadius(44), 337.5 / 44);
  EXPECT_DOUBLE_EQ(keratometryRadius(7.67), 7.67);
  EXPECT_DOUBLE_EQ(keratometryRadius(12), 0);
}

TEST(Keratometry, CalcKRewritesBothFieldsWithTheirUnits) {
  const auto texts = calcKTexts(7.5, 44);
  ASSERT_TRUE(texts);
  EXPECT_EQ(texts->unit1, "mm");
  EXPECT_EQ(texts->unit2, "D");
  EXPECT_EQ(texts->k1, "7.50");
  EXPECT_EQ(texts->k2, "44.00");
  // The units may be mixed: 7.5 mm is 45 D, and its mean with 44 D is 44.5.
  EXPECT_DOUBLE_EQ(meanKeratometry(7.5, 44), 44.5);
}

TEST(Keratometry, OutOfRangeValueBecomesZero) {
  const auto texts = calcKTexts(12, 44);
  ASSERT_TRUE(texts);
  EXPECT_EQ(texts->unit1, "");
  EXPECT_EQ(texts->k1, "0.00");
  EXPECT_EQ(texts->unit2, "D");
  // The mean is 0 for the rewritten field value 0 as well as for the raw 12.
  EXPECT_DOUBLE_EQ(meanKeratometry(0, 44), 0);
  EXPECT_DOUBLE_EQ(meanKeratometry(12, 44), 0);
}

// One value that is not positive is enough to leave both fields alone, whichever side it is on.
TEST(Keratometry, NothingChangesUnlessBothValuesArePositive) {
  EXPECT_FALSE(calcKTexts(0, 44));
  EXPECT_FALSE(calcKTexts(44, 0));
  EXPECT_FALSE(calcKTexts(-7.5, 44));
}

TEST(Keratometry, MeanIsRoundedTo2Decimals) {
  // 337.5 / 7.67 = 44.0026..., mean with 44 = 44.0013... gives 44.00
  EXPECT_DOUBLE_EQ(meanKeratometry(7.67, 44), 44.0);
  EXPECT_DOUBLE_EQ(meanKeratometry(44.01, 44.02), 44.02);  // 4401.5 hundredths: to the even
  EXPECT_DOUBLE_EQ(meanKeratometry(43.25, 44), 43.62);     // 43.625 exactly: half to even
}

}  // namespace
}  // namespace calc
