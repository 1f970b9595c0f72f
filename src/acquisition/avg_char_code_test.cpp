#include "acquisition/avg_char_code.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

TEST(AvgCharCode, SumsTheCodesLeftWithoutBarsAndOuterSpacesOver510) {
  struct Case {
    QByteArray text;
    int expected;
  };
  const Case cases[] = {
      {"", 0},
      {"|", 0},
      {"   ", 0},
      {" | || |  ", 0},
      {"zzzzz", 1},                // 610 / 510
      {"zzzz", 0},                 // 488 / 510: the fraction is cut off
      {"|z|z|z|z|z|", 1},          // bars anywhere are dropped
      {"  zzzz  zzzz  ", 2},       // inner spaces count: 976 + 64 = 1040
      {"\tzzzzz", 1},              // only spaces are trimmed: 9 + 610 = 619
      {QByteArray(4, '\xFF'), 2},  // codes above 127 count as 128 to 255: 1020 / 510
      {QByteArray(1000, '\xFF'), 500},
  };
  for (const Case& c : cases) EXPECT_EQ(avgCharCode(c.text), c.expected) << c.text.toStdString();
}

}  // namespace
