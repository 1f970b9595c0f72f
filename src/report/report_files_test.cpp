// The report's base name, the patient copy's file name, the graph picture's name and the dates.
#include "report/report_files.h"

#include <gtest/gtest.h>

namespace {

using namespace report;

// Fixed locale and day, so the expected month names do not depend on the machine's settings.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QDate kDay(2024, 3, 5);

// The date is added even to an empty name, which then starts with the underscore.
TEST(ReportBaseName, PatientNameInCapitalsThenTheDate) {
  EXPECT_EQ(reportBaseName("John smith", kDay, kEnglish), "JOHN SMITH_05_Mar_2024");
  EXPECT_EQ(reportBaseName("", kDay, kEnglish), "_05_Mar_2024");
  // Kept as typed: only the file name is made safe.
  EXPECT_EQ(reportBaseName("../x", kDay, kEnglish), "../X_05_Mar_2024");
}

TEST(ReportBaseName, MonthNameOfTheLocale) {
  const QLocale german(QLocale::German, QLocale::Germany);
  EXPECT_EQ(reportNameDate(QDate(2024, 12, 31), kEnglish), "31_Dec_2024");
  // The German month name is asked from QLocale instead of being written out, since its
  // abbreviation comes from locale data that can differ between library versions. The day 1 is
  // padded to "01".
  EXPECT_EQ(reportNameDate(QDate(2024, 10, 1), german),
            "01_" + german.monthName(10, QLocale::ShortFormat) + "_2024");
}

struct CopyNameCase {
  const char* baseName;
  const char* fileName;
};

// Runs the same check for each pair of base name and expected file name, so a new case needs only
// a new line in the list below.
class PatientCopyNames : public ::testing::TestWithParam<CopyNameCase> {};

TEST_P(PatientCopyNames, StaysInTheProgramFolder) {
  // The names are decoded as UTF-8 so that the umlaut case compares as one character.
  EXPECT_EQ(patientCopyFileName(QString::fromUtf8(GetParam().baseName)),
            QString::fromUtf8(GetParam().fileName));
}

// Each unfit character becomes its own underscore and runs are not merged: the six in A*?"<>| plus
// the underscore already there make seven. Blanks, inner dots, apostrophes and umlauts stay as
// they are.
INSTANTIATE_TEST_SUITE_P(
    Names, PatientCopyNames,
    ::testing::Values(CopyNameCase{"JOHN SMITH_05_Mar_2024", "JOHN SMITH_05_Mar_2024.htm"},
                      CopyNameCase{"_05_Mar_2024", "_05_Mar_2024.htm"},
                      CopyNameCase{"../X_05_Mar_2024", "___X_05_Mar_2024.htm"},
                      CopyNameCase{"A/B_05_Mar_2024", "A_B_05_Mar_2024.htm"},
                      CopyNameCase{"C:\\TEMP\\X_05", "C__TEMP_X_05.htm"},
                      CopyNameCase{"A*?\"<>|_05", "A_______05.htm"},
                      CopyNameCase{"TAB\tNL\nDEL\x7f_05", "TAB_NL_DEL__05.htm"},
                      CopyNameCase{".HIDDEN_05", "_HIDDEN_05.htm"},
                      CopyNameCase{"DR. J.R. O'NEIL_05", "DR. J.R. O'NEIL_05.htm"},
                      CopyNameCase{"MÜLLER_05", "MÜLLER_05.htm"}));

// Seconds are dropped and not rounded, so 15:07:59 gives 1507. Midnight still gives four digits,
// 0000.
TEST(GraphFileName, DayMonthYearHourMinute) {
  EXPECT_EQ(graphFileName(QDateTime(kDay, QTime(15, 7, 59))), "Graph0503241507.bmp");
  EXPECT_EQ(graphFileName(QDateTime(QDate(2009, 11, 30), QTime(0, 0))), "Graph3011090000.bmp");
}

// The separator and the month name both come from the locale, but the order of day, month and year
// stays the same even for the American one.
TEST(ReportDateText, DateSeparatorAndMonthOfTheLocale) {
  EXPECT_EQ(reportDateText(kDay, kEnglish), "05/Mar/2024");
  const QLocale german(QLocale::German, QLocale::Germany);
  EXPECT_EQ(dateSeparator(german), ".");
  EXPECT_EQ(reportDateText(kDay, german),
            "05." + german.monthName(3, QLocale::ShortFormat) + ".2024");
}

}  // namespace
