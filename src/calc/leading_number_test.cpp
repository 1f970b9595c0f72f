// The leading-number reader: where a number ends, and which values overflow a double.
#include "calc/leading_number.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>

namespace calc {
namespace {

struct Case {
  std::string text;
  double value;
  bool overflow;
};

std::string nines(int count) { return std::string(count, '9'); }

TEST(LeadingNumber, ReadsTheNumberAtTheStartOfTheText) {
  const Case cases[] = {
      {"12abc", 12, false}, {"abc", 0, false},     {"1e", 1, false},        {"-.5x", -0.5, false},
      {"+7", 7, false},     {"1.2.3", 1.2, false}, {"2.5E-1", 0.25, false}, {"1e+3", 1000, false},
      {" 5", 0, false},     {"-", 0, false},       {".", 0, false},         {"7.5mm", 7.5, false},
      {"0e999", 0, false},  {"1e-5", 1e-5, false},
  };
  for (const Case& c : cases) {
    const LeadingNumber n = readLeadingNumber(QString::fromStdString(c.text));
    EXPECT_DOUBLE_EQ(n.value, c.value) << c.text;
    EXPECT_EQ(n.overflow, c.overflow) << c.text;
  }
}

// Exponents of any length: an overflow exactly when the value exceeds the largest double, and a
// tiny value is 0 without one.
TEST(LeadingNumber, ExponentsOfAnyLength) {
  const Case cases[] = {
      // 19 digits, the limits of a signed 64-bit number and beyond them.
      {"1e9223372036854775807", 0, true},
      {"-1e9223372036854775807", 0, true},
      {"1e9223372036854775808", 0, true},
      {"1e-9223372036854775808", 0, false},
      {"0.01e-9223372036854775808", 0, false},
      {"0.01e-9223372036854775807", 0, false},
      {"123.4e+9999999999999999999", 0, true},
      // 20 digits.
      {"5e99999999999999999999", 0, true},
      {"-5e99999999999999999999", 0, true},
      {"5e-99999999999999999999", 0, false},
      {"-0.001e-99999999999999999999", 0, false},
      // 400 digits.
      {"1e" + nines(400), 0, true},
      {"-1e+" + nines(400), 0, true},
      {"1e-" + nines(400), 0, false},
      {"-1e-" + nines(400), 0, false},
      {"0e" + nines(400), 0, false},
      // Long mantissas against long exponents.
      {"1" + std::string(400, '0') + "e-400", 1, false},
      {"0." + std::string(400, '0') + "1e700", 1e299, false},
      {nines(400), 0, true},
      {"0." + std::string(400, '0') + "1", 0, false},
      // Around the largest and the smallest double.
      {"1.7976931348623157e308", 1.7976931348623157e308, false},
      {"1.8e308", 0, true},
      {"-1.8e308", 0, true},
      {"0.001e311", 1e308, false},
      {"4.9406564584124654e-324", 4.9406564584124654e-324, false},
      {"1e-400", 0, false},
  };
  for (const Case& c : cases) {
    const LeadingNumber n = readLeadingNumber(QString::fromStdString(c.text));
    EXPECT_EQ(n.value, c.value) << c.text;
    EXPECT_EQ(n.overflow, c.overflow) << c.text;
  }
}

}  // namespace
}  // namespace calc
