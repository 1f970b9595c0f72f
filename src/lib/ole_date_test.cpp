// OLE Automation dates of local date-times.
#include "lib/ole_date.h"

#include <gtest/gtest.h>

namespace {

// Compares toOleDate with dates on, after and before day zero: 1 January 1900, 18:00 is 2 + 0.75 =
// 2.75, while one day before zero the fraction is subtracted.
TEST(OleDate, CountsDaysFrom30December1899WithTheTimeAsFraction) {
  struct Case {
    QDateTime at;
    double expected;
  };
  const Case cases[] = {
      {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
      {QDateTime(QDate(1900, 1, 1), QTime(18, 0)), 2.75},
      {QDateTime(QDate(2000, 1, 1), QTime(12, 0)), 36526.5},
      {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(toOleDate(c.at), c.expected) << c.at.toString().toStdString();
  }
}

}  // namespace
