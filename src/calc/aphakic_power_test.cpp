/*
 * Checks both linear formulas and their texts at one keratometry and two axial lengths, one giving
 * positive and one negative powers.
 */
#include "calc/aphakic_power.h"

#include <gtest/gtest.h>

namespace calc {
namespace {

TEST(AphakicPower, SpectacleAndContactLens) {
  // 80.4 − 37.95 − 30.8 = 11.65 and 85.8 − 43.01 − 29.48 = 13.31.
  const auto a = aphakicPowers(23.00, 44.00);
  EXPECT_DOUBLE_EQ(a.spectacle, 11.65);
  EXPECT_EQ(a.spectacleText, "11.65");
  EXPECT_DOUBLE_EQ(a.contactLens, 13.31);
  EXPECT_EQ(a.contactLensText, "13.31");
  EXPECT_TRUE(a.failures.empty());
}

TEST(AphakicPower, NegativePowersKeepTheirSign) {
  const auto a = aphakicPowers(40.00, 44.00);  // 80.4 − 66 − 30.8
  EXPECT_EQ(a.spectacleText, "-16.40");
  EXPECT_EQ(a.contactLensText, "-18.48");  // 85.8 − 74.8 − 29.48
}

}  // namespace
}  // namespace calc
