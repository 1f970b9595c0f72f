/*
 * Checks how cells are read as texts, numbers and dates and how the results are written, along
 * with the rule that picks total columns. Most tests loop over a table of inputs and expected
 * results and stream the input into the failure message, so a failing row can be identified.
 * Inputs that must be refused are listed beside the accepted ones.
 */
#include "report/report_values.h"

#include "report/html_report_parts.h"
#include "report/report_fault.h"

#include <gtest/gtest.h>

namespace {

using namespace report;

TEST(ReportValues, CellsAsText) {
  const std::pair<QVariant, QString> cases[] = {
      {QString(" a b "), " a b "},
      {42, "42"},
      {qint64(-7), "-7"},
      {2.5, "2.5"},
      {0.1 + 0.2, "0.3"},
      {1e-5, "1E-05"},
      {true, "True"},
      {QDate(2024, 1, 5), "1/5/2024"},
      {QDateTime(QDate(2024, 1, 5), QTime(0, 0)), "1/5/2024"},
      {QDateTime(QDate(2024, 1, 5), QTime(14, 30, 5)), "1/5/2024 2:30:05 PM"},
  };
  for (const auto& [cell, text] : cases) EXPECT_EQ(cellText(cell), text) << text.toStdString();
  EXPECT_TRUE(isNull(QVariant()));
  EXPECT_TRUE(isNull(QVariant::fromValue(nullptr)));
  // A default QString is still a text cell, so cellText returns an empty text for it instead of
  // raising a fault.
  EXPECT_FALSE(isNull(QString()));
  EXPECT_THROW(cellText(QVariant()), ReportFault);
}

TEST(ReportValues, TextsThatReadAsDates) {
  // " 12/31/23 " needs both the trimming and the step from 1923 to 2023; "1/1/30" is the first
  // two-digit year that stays in the 1900s.
  const std::pair<QString, QDateTime> dates[] = {
      {"1/5/2024", QDateTime(QDate(2024, 1, 5), QTime(0, 0))},
      {" 12/31/23 ", QDateTime(QDate(2023, 12, 31), QTime(0, 0))},
      {"1/1/30", QDateTime(QDate(1930, 1, 1), QTime(0, 0))},
      {"2024-01-05", QDateTime(QDate(2024, 1, 5), QTime(0, 0))},
      {"2024-01-05 14:30", QDateTime(QDate(2024, 1, 5), QTime(14, 30))},
      {"2024-01-05T08:05:09", QDateTime(QDate(2024, 1, 5), QTime(8, 5, 9))},
      {"5 Jan 2024", QDateTime(QDate(2024, 1, 5), QTime(0, 0))},
      {"05-Jan-24", QDateTime(QDate(2024, 1, 5), QTime(0, 0))},
      {"January 5, 2024 2:30 PM", QDateTime(QDate(2024, 1, 5), QTime(14, 30))},
  };
  for (const auto& [text, date] : dates) {
    const auto read = cellDate(text);
    // The assertion ends the test before an empty optional would be dereferenced.
    ASSERT_TRUE(read) << text.toStdString();
    EXPECT_EQ(read->date(), date.date()) << text.toStdString();
    EXPECT_EQ(read->time(), date.time()) << text.toStdString();
  }
  // Plain amounts such as "12.4" must not turn into dates. "13/45/2024" has the shape of a date
  // but no valid month or day, and "12:30" is a time without a date.
  for (const QVariant& notADate :
       {QVariant("12.4"), QVariant("1,250"), QVariant("0.00"), QVariant("abc"), QVariant(""),
        QVariant("13/45/2024"), QVariant("12:30"), QVariant(45000), QVariant(2.5), QVariant()}) {
    EXPECT_FALSE(cellDate(notADate)) << notADate.toString().toStdString();
  }
  EXPECT_EQ(cellDate(QDate(2024, 2, 3))->date(), QDate(2024, 2, 3));
}

TEST(ReportValues, DatePatterns) {
  // Day 5 and month 1 differ, so a swapped order would show, and the 30 seconds must vanish from
  // the output.
  const QDateTime date(QDate(2024, 1, 5), QTime(9, 7, 30));
  EXPECT_EQ(shortDate(date), "05 Jan 24");
  EXPECT_EQ(dateAndTime(date), "05/01/2024 09:07");
  EXPECT_EQ(dateAndTime(QDateTime(QDate(2023, 12, 31), QTime(21, 45))), "31/12/2023 21:45");
}

TEST(ReportValues, StrictNumbers) {
  const std::pair<QVariant, double> numbers[] = {
      {" 12 ", 12}, {"1,250.5", 1250.5}, {"-3e2", -300}, {".5", 0.5}, {4, 4}, {2.25, 2.25}};
  for (const auto& [cell, value] : numbers) {
    EXPECT_DOUBLE_EQ(strictNumber(cell), value) << cell.toString().toStdString();
  }
  // The blank text is empty once trimmed and has no digit to match; the date and the null cell are
  // refused by type.
  for (const QVariant& bad : {QVariant("   "), QVariant(""), QVariant("12abc"), QVariant("abc"),
                              QVariant(QDate(2024, 1, 5)), QVariant()}) {
    EXPECT_THROW(strictNumber(bad), ReportFault) << bad.toString().toStdString();
  }
}

TEST(ReportValues, LeadingNumbersSkipBlanks) {
  // "1,250" gives 1 here but would be 1250 in strictNumber. In "-\t4" removing the tab joins the
  // sign to its digit.
  const std::pair<QString, double> cases[] = {{"1,250", 1}, {" 1 2 3", 123}, {"12.5kg", 12.5},
                                              {"abc", 0},   {"", 0},         {"-\t4", -4}};
  for (const auto& [text, value] : cases) {
    EXPECT_DOUBLE_EQ(leadingNumber(text), value) << text.toStdString();
  }
}

TEST(ReportValues, RegionalNumbers) {
  EXPECT_EQ(numberWith2Decimals(1250), "1,250.00");
  EXPECT_EQ(numberWith2Decimals(-0.5), "-0.50");
  EXPECT_EQ(wholeNumber(12.4), "12");
  // The halves pin the rounding: rounding to even would give 12 here and -1,234 for the next
  // value.
  EXPECT_EQ(wholeNumber(12.5), "13");
  EXPECT_EQ(wholeNumber(-1234.5), "-1,235");
  // Rounding -0.4 gives a negative zero, whose sign must not reach the text.
  EXPECT_EQ(wholeNumber(-0.4), "0");
}

// With the list "Qty,Rate", a heading found inside the list counts, even the partial "Rat". With
// the single entry "Qty", the entry has to lie inside the heading, so "Free Qty" counts and "Q"
// does not. Letter case matters in both.
TEST(ReportValues, TotalColumnsByContainment) {
  struct Case {
    QString totals, heading;
    bool total;
  } cases[] = {
      {"Qty,Rate", "Qty", true},     {"Qty,Rate", "Rate", true}, {"Qty,Rate", "Rat", true},
      {"Qty,Rate", "Amount", false}, {"Qty,Rate", "qty", false}, {"Qty", "Qty", true},
      {"Qty", "Free Qty", true},     {"Qty", "Quantity", false}, {"Qty", "Q", false},
  };
  for (const Case& c : cases) {
    // Only the sign of the position is tested, not where the match lies.
    EXPECT_EQ(containedTotalPosition(c.totals, c.heading) > 0, c.total)
        << c.totals.toStdString() << " / " << c.heading.toStdString();
  }
}

}  // namespace
