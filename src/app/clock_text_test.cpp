// The clock label's text.
#include "app/clock_text.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Checks clockText against whole expected strings, with at() building each moment from plain
// numbers, first across the hours of the day and then under a German default locale.
QDateTime at(int y, int mo, int d, int h, int mi, int s) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

TEST(ClockText, WeekdayDateAndTwelveHourTime) {
  const struct {
    QDateTime time;
    const char* text;
  } cases[] = {
      {at(2024, 3, 5, 15, 7, 9), "Tuesday,05 Mar 2024 03:07:09 pm"},
      {at(2024, 3, 5, 0, 0, 0), "Tuesday,05 Mar 2024 12:00:00 am"},
      {at(2024, 3, 5, 12, 30, 0), "Tuesday,05 Mar 2024 12:30:00 pm"},
      {at(2024, 3, 5, 11, 59, 59), "Tuesday,05 Mar 2024 11:59:59 am"},
      {at(2023, 12, 31, 23, 59, 58), "Sunday,31 Dec 2023 11:59:58 pm"},
      {at(2025, 9, 17, 1, 2, 3), "Wednesday,17 Sep 2025 01:02:03 am"},
  };
  for (const auto& c : cases) EXPECT_EQ(clockText(c.time), c.text);
}

TEST(ClockText, EnglishNamesWhateverTheLocale) {
  // A default-constructed QLocale copies the current default, kept here because setDefault acts on
  // the whole process and would carry over into later tests.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // German names would give "Mittwoch" and "Mai" here, so both tables are put to the test.
  EXPECT_EQ(clockText(at(2024, 5, 1, 9, 0, 0)), "Wednesday,01 May 2024 09:00:00 am");
  QLocale::setDefault(before);
}

}  // namespace
