/*
 * Checks the correction and its text on both sides of the band limits.
 */
#include "calc/srk2_correction.h"

#include <gtest/gtest.h>

namespace calc {
namespace {

// Values such as 20.995 and 24.50 fall between bands and must give 0, not the correction of a
// neighbouring band.
TEST(Srk2Correction, BandsAndGaps) {
  struct Case {
    double al2, correction;
    const char* text;
  } cases[] = {
      {19.99, 3, "3.00"},  {20.00, 2, "2.00"}, {20.99, 2, "2.00"},     {20.995, 0, "0.00"},
      {21.00, 1, "1.00"},  {21.99, 1, "1.00"}, {21.995, 0, "0.00"},    {22.00, 0, "0.00"},
      {24.49, 0, "0.00"},  {24.50, 0, "0.00"}, {24.51, -0.5, "-0.50"}, {15, 3, "3.00"},
      {30, -0.5, "-0.50"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(srk2Correction(c.al2), c.correction) << c.al2;
    EXPECT_EQ(srk2CorrectionText(srk2Correction(c.al2)), c.text) << c.al2;
  }
}

}  // namespace
}  // namespace calc
