/*
 * Runs two tables of texts through the settings parser: those in the first must give exactly the
 * record beside them, those in the second no value. The text is printed with a failure to identify
 * the case.
 */
#include "platform/serial/serial_settings.h"

#include <gtest/gtest.h>

namespace {

using P = SerialSettings::Parity;
using S = SerialSettings::StopBits;

struct Valid {
  const char* text;
  SerialSettings expected;
};

TEST(SerialSettings, ParsesTheSettingsTexts) {
  const Valid cases[] = {
      {"115200,N,8,1", {115200, P::None, 8, S::One}},
      {"9600,e,7,2", {9600, P::Even, 7, S::Two}},
      {"230400,O,8,1", {230400, P::Odd, 8, S::One}},
      {"300,M,5,1.5", {300, P::Mark, 5, S::OneAndHalf}},
      {"1200,s,6,1", {1200, P::Space, 6, S::One}},
      {" 57600 , N , 8 , 1 ", {57600, P::None, 8, S::One}},
  };
  for (const Valid& c : cases) {
    const auto parsed = parseSerialSettings(QString::fromLatin1(c.text));
    // Ends the test before an empty result would be dereferenced below, so later cases are not
    // run.
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
}

TEST(SerialSettings, RefusesTextsTheLineCannotTake) {
  const char* cases[] = {
      "115200,N,8,0",  // the stop-bit list offers 0
      "115200,N,8,3",
      "115200,N,9,1",
      "115200,N,4,1",
      "115200,X,8,1",
      "115200,NO,8,1",
      "14400,N,8,1",
      "0,N,8,1",
      "-9600,N,8,1",
      "115200,N,8",
      "115200,N,8,1,",
      "",
      "abc,N,8,1",
      "115200,N,8,1.0",
      "1e5,N,8,1",
      "115200,,8,1",
      "99999999999,N,8,1",
  };
  // A failure here does not stop the loop, so one run shows every text that was wrongly accepted.
  for (const char* text : cases) {
    EXPECT_FALSE(parseSerialSettings(QString::fromLatin1(text)).has_value()) << text;
  }
}

}  // namespace
