/*
 * Runs GenerateHTMLReportTest on small tables and compares the file it writes with stored pages.
 * The recording services show what else a run did: messages, started programs, keys and the wait
 * cursor. Successful runs must start one program without a message, while failing runs must leave
 * exactly one message and start nothing.
 */
#include "report/html_report.h"

#include "report/html_report_fixture_test_support.h"

namespace {

const QString kMissing = QStringLiteral("Some required parameters are missing");

// Adds nothing to the fixture but a suite name of its own, so a test here can share its name with
// one of HtmlReportTest.
class StockReportTest : public HtmlReportTest {};

// Row 3 stands in both lists, so it takes the second list's colour while its 7 and 1 stay out of
// the totals. The stock column holds "0", "0.00", a word and an empty text to try the grey mark.
TEST_F(StockReportTest, TotalsByContainmentWholeQuantitiesAndEmptyStockMarked) {
  report.ColumnHeadings("Item,Qty,Rate,Cl. Stock");
  report.ColumnAlignment("left,right,right,right");
  const ReportTable data = ReportTable::fromRows({{"Bolt", "12.4", "1,250", "0"},
                                                  {"Nut", "3", "2.5", "0.00"},
                                                  {"Washer", "7", "1", "5"},
                                                  {"Pin", "", "abc", "word"},
                                                  {"Cog", "0.5", "-2", ""}});
  report.GenerateHTMLReportTest(data, 1, "Qty,Rate", 0, "3", "3");
  EXPECT_EQ(written(), expectedPage("stock_totals.html"));
  EXPECT_EQ(report.RowCount(), 4);
  EXPECT_TRUE(services.messages.empty());
  ASSERT_EQ(services.started.size(), 1u);
  EXPECT_EQ(services.keys, std::vector<QString>{"ALT%(VTS)"});
}

// The code tries a date conversion by cell content and excludes only Release Date by heading,
// which is why a date text also stands under Item. The last row adds a null, blanks and a line
// break.
TEST_F(StockReportTest, DatesInPatternsExceptReleaseDatesAndMarkedRowOrange) {
  report.ColumnHeadings("Item,Date,Date & Time,Release Date");
  const ReportTable data =
      ReportTable::fromRows({{"Bolt", "2024-01-05", "2024-01-05 14:30", "2024-01-05"},
                             {"Nut", QDate(2023, 12, 31),
                              QDateTime(QDate(2023, 12, 31), QTime(8, 5)), QDate(2023, 12, 31)},
                             {"1/2/2024", QVariant(), "   ", "x\r\ny"}});
  report.GenerateHTMLReportTest(data, 0, "", 0, "1", "");
  EXPECT_EQ(written(), expectedPage("stock_dates.html"));
}

// After row 3 the position is 1, beyond the one entry "5", yet the run finishes because widths
// bypass that list. Row 3 is left out of the total: 0 + 2 + 1 = 3.
TEST_F(StockReportTest, WithWidthsTheSecondListIsNeverRead) {
  report.ColumnHeadings("Item,Cl. Stock");
  report.ColumnWidth("60,40");
  report.ColumnAlignment("left,right");
  report.GridDetailbackColor("#EEEEEE");
  const ReportTable data = ReportTable::fromRows({{"a", "0"}, {"b", "2"}, {"c", "4"}, {"d", "1"}});
  report.GenerateHTMLReportTest(data, 1, "Cl. Stock", 1, "3,7", "5");
  EXPECT_EQ(written(), expectedPage("stock_widths.html"));
  EXPECT_TRUE(services.messages.empty());
  EXPECT_EQ(services.started.size(), 1u);
}

TEST_F(StockReportTest, SecondListShorterThanTheFirstEndsTheRun) {
  report.ColumnHeadings("Item,Qty");
  const ReportTable data = ReportTable::fromRows({{"a", "1"}, {"b", "1"}, {"c", "1"}, {"d", "1"}});
  report.GenerateHTMLReportTest(data, 0, "", 0, "3,7", "5");
  EXPECT_EQ(messageTexts(), QStringList{kMissing});
  // The page stops just after row 4 is opened: its first cell looks up the second list before
  // writing anything.
  EXPECT_TRUE(written().endsWith("<b>1</b></font></td>\r\n</tr>\r\n<tr>\r\n\r\n"))
      << written().right(200).toStdString();
  EXPECT_TRUE(services.started.empty());
  EXPECT_EQ(services.cursor.back(), false);
}

TEST_F(StockReportTest, MissingParametersEndTheRun) {
  struct Case {
    const char* what;
    QString alignments, list1, list2;
    short totals;
    ReportTable data;
  };
  const ReportTable rows = ReportTable::fromRows({{"a", "1"}, {"b", "2"}});
  // The cases fail at different depths: while a list entry is read, while a cell is fetched or
  // summed, or only at the total row after the rows are written.
  const Case cases[] = {
      {"first list entry that is no number", "", "x", "", 0, rows},
      {"second list entry that is no number", "", "", "y", 0, rows},
      {"null cell in a total column", "l,r", "", "", 1, ReportTable::fromRows({{"a", QVariant()}})},
      {"total row without alignments", "", "", "", 1, rows},
      {"fewer data columns than headings", "", "", "", 0, ReportTable::fromRows({{"a"}})},
  };
  for (const Case& c : cases) {
    RecordingReportServices run;
    HTMLReport failing(run);
    failing.ReportPath(folder.path());
    failing.ColumnHeadings("Item,Qty");
    failing.ColumnAlignment(c.alignments);
    failing.GenerateHTMLReportTest(c.data, c.totals, "Qty", 0, c.list1, c.list2);
    ASSERT_EQ(run.messages.size(), 1u) << c.what;
    EXPECT_EQ(run.messages[0].text, kMissing) << c.what;
    EXPECT_EQ(run.messages[0].title, "HTML Report") << c.what;
    EXPECT_TRUE(run.started.empty()) << c.what;
  }
}

// The run returns before the file is opened, so the totals flag and the one-cell table have no
// effect.
TEST_F(StockReportTest, NoHeadingsGivesOnlyTheMessage) {
  report.GenerateHTMLReportTest(ReportTable(1, 1), 1, "Qty", 0, "", "");
  EXPECT_EQ(messageTexts(), QStringList{"Column Header details not mentioned!"});
  EXPECT_FALSE(QFile::exists(report.reportFilePath()));
  EXPECT_TRUE(services.started.empty());
}

}  // namespace
