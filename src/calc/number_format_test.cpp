/*
 * Pins the rounding and writing of result numbers with tables of inputs and exact outputs. The two
 * roundings are kept apart on purpose: roundTo2 works on the binary value with halves to even,
 * while the text formats round a 15-digit decimal text with halves away from zero. Further tests
 * cover the locale and values that are not finite.
 */
#include "calc/number_format.h"
#include "tests/support/number_locale_test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace calc {
namespace {

// 13.644999999999989 stays below the half and gives 13.64 here, but "13.65" as text. 1e300 is too
// large to carry decimals and comes back as it is.
TEST(NumberFormat, RoundTo2GoesHalfToEven) {
  struct Case {
    double in, out;
  } cases[] = {{0.125, 0.12},   {0.375, 0.38},   {13.644999999999989, 13.64},
               {20.249, 20.25}, {-0.125, -0.12}, {-1.3, -1.3},
               {44.5, 44.5},    {0, 0},          {1e300, 1e300},
               {-2.5, -2.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(roundTo2(c.in), c.out) << c.in;
}

// Negative halves work from the floor: -2.5 has floor -3, which is odd, so the result is one
// higher, -2.
TEST(NumberFormat, RoundHalfEvenToInteger) {
  struct Case {
    double in, out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {-3.5, -4}, {2.4, 2}, {2.6, 3}, {-0.4, 0}};
  for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
}

// At 15 digits 13.644999999999989 reads 13.6450000000000, a half that goes up. 0.999 carries
// through all its nines to "1.00", and -0.004 loses its sign because no hundredths remain.
TEST(NumberFormat, TextWith2DecimalsRoundsTheDecimalTextHalfAwayFromZero) {
  struct Case {
    double in;
    const char* out;
  } cases[] = {
      {0.125, "0.13"},
      {13.644999999999989, "13.65"},
      {-1.5, "-1.50"},
      {7.5, "7.50"},
      {0, "0.00"},
      {-0.125, "-0.13"},
      {0.005, "0.01"},
      {0.004, "0.00"},
      {-0.004, "0.00"},
      {-0.005, "-0.01"},
      {0.999, "1.00"},
      {99.995, "100.00"},
      {23.456, "23.46"},
      {1234.5, "1,234.50"},
      {-1234567.891, "-1,234,567.89"},
      {1e-20, "0.00"},
      {20.05, "20.05"},
      {-0.01, "-0.01"},
      {0.1 + 0.2, "0.30"},
      {1e17, "100,000,000,000,000,000.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(textWith2Decimals(c.in), c.out) << c.in;
}

// E notation starts at 1E+15, which needs 16 digits, and below 0.0001.
TEST(NumberFormat, GeneralNumberIsTheShortestTextOf15Digits) {
  struct Case {
    double in;
    const char* out;
  } cases[] = {
      {3.096, "3.096"},
      {13.932, "13.932"},
      {23.22, "23.22"},
      {1.22, "1.22"},
      {5.2, "5.2"},
      {-8.97, "-8.97"},
      {0, "0"},
      {-0.0, "0"},
      {0.3, "0.3"},
      {118.4, "118.4"},
      {-72.434, "-72.434"},
      {0.1 + 0.2, "0.3"},
      {1e-5, "1E-05"},
      {0.0001, "0.0001"},
      {1e15, "1E+15"},
      {123456789012345, "123456789012345"},
      {1.0 / 3, "0.333333333333333"},
  };
  for (const auto& c : cases) EXPECT_EQ(generalNumber(c.in), c.out) << c.in;
}

// The sign does not count towards the two integer digits, so -5 gives "-05.00".
TEST(NumberFormat, Pattern00_00PadsToTwoIntegerDigits) {
  struct Case {
    double in;
    const char* out;
  } cases[] = {{9.5, "09.50"}, {23.3, "23.30"},     {0, "00.00"},    {123.456, "123.46"},
               {-5, "-05.00"}, {1234.5, "1234.50"}, {0.125, "00.13"}};
  for (const auto& c : cases) EXPECT_EQ(pattern00_00(c.in), c.out) << c.in;
}

// Qt sets the C library's locale from the environment; a German desktop must still get points.
TEST(NumberFormat, EveryFormatWritesAPointWhateverTheLocale) {
  // The object needs a name to live until the end of the test; a temporary would be gone before
  // the first check.
  const ScopedNumberLocale comma(ScopedNumberLocale::Kind::DecimalComma);
  EXPECT_EQ(generalNumber(3.0108), "3.0108");
  EXPECT_EQ(generalNumber(-23.3125), "-23.3125");
  EXPECT_EQ(generalNumber(1.5e-5), "1.5E-05");
  EXPECT_EQ(generalNumber(1.0 / 3), "0.333333333333333");
  EXPECT_EQ(textWith2Decimals(1234.5), "1,234.50");
  EXPECT_EQ(textWith2Decimals(0.125), "0.13");
  EXPECT_EQ(pattern00_00(9.5), "09.50");
}

// There are no digits to round here, so the fixed formats hand these values to generalNumber.
TEST(NumberFormat, InfiniteAndUndefinedValuesAreWrittenInTheGeneralFormat) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(generalNumber(inf), "INF");
  EXPECT_EQ(generalNumber(-inf), "-INF");
  EXPECT_EQ(textWith2Decimals(-inf), "-INF");
  EXPECT_EQ(pattern00_00(inf), "INF");
  EXPECT_EQ(textWith2Decimals(std::numeric_limits<double>::quiet_NaN()), "NAN");
}

}  // namespace
}  // namespace calc
