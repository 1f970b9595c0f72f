// Captured distances are written in the general number format.
#include "calc/number_format.h"

#include <gtest/gtest.h>

namespace {

struct NumberCase {
  double value;
  const char* text;
};

// Fifteen digits hide binary rounding: 0.1 + 0.2 is stored slightly above 0.3 and still reads 0.3.
// The exponent form begins at 1E+15, which has sixteen digits, and is used for 0.00001, while
// 0.0001 stays plain. Negative zero is written without its sign.
TEST(CapturedDistanceText, WritesFifteenSignificantDigitsWithoutTrailingZeros) {
  const NumberCase cases[] = {
      {40 * 0.0774, "3.096"},
      {300 * 0.0774 - 120 * 0.0774, "13.932"},  // 13.931999999999999 before rounding
      {300 * 0.0774, "23.22"},
      {120 * 0.0774 - 40 * 0.0774, "6.192"},
      {0.0, "0"},
      {-0.0, "0"},
      {0.5, "0.5"},
      {-0.5, "-0.5"},
      {-1.25, "-1.25"},
      {2.0, "2"},
      {100.0, "100"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3.0, "0.333333333333333"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E+15"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(calc::generalNumber(c.value), c.text) << c.text;
}

}  // namespace
