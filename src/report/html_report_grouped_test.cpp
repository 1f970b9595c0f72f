/*
 * Runs the grouped report on small in-memory tables and checks the written page, the messages and
 * the programs started. The fixture supplies a fresh temporary folder and services that record
 * calls instead of acting on them. Each test sets the column texts first, because the report reads
 * them when it is generated. Two tests compare the whole page with a stored one, and the others
 * look for single pieces of markup or for the recorded calls.
 */
#include "report/html_report.h"

#include "report/html_report_fixture_test_support.h"

namespace {

// Spelled out instead of using kParametersMissingMessage, so a change to that text makes these
// tests fail.
const QString kMissing = QStringLiteral("Some required parameters are missing");

class GroupedReportTest : public HtmlReportTest {};

TEST_F(GroupedReportTest, EveryChangeOfGroupStartsAHeaderAndEndsInASubtotal) {
  report.ColumnHeadings("Region,Item,Amount,Release Date");
  // " Right " has blanks and mixed case, so the subtotals appear only if the alignment is trimmed
  // and compared without regard to case.
  report.ColumnAlignment("left,left, Right ,center");
  // The empty first Region opens no group. A, B and the second A then give three headers and three
  // subtotals. The last column mixes a null, a date text, a QDate, text with a line break and
  // blanks.
  const ReportTable data = ReportTable::fromRows({{"", "Lead", "5", QVariant()},
                                                  {"A", "Bolt", "10", "2024-01-05"},
                                                  {"A", "Nut", "2.5", QDate(2023, 12, 31)},
                                                  {"B", "Pin", "", "x\r\ny"},
                                                  {"A", "Cog", "1", "  "}});
  report.GenerateHTMLReportGrp(data, 1, "Amount", "Region", 0);
  EXPECT_EQ(written(), expectedPage("grouped_subtotals.html"));
  // The index of the last of five rows.
  EXPECT_EQ(report.RowCount(), 4);
  EXPECT_TRUE(services.messages.empty());
  ASSERT_EQ(services.started.size(), 1u);
  EXPECT_EQ(services.keys, std::vector<QString>{"ALT%(VTS)"});
}

TEST_F(GroupedReportTest, CentredSubtotalsStayBlankButTheGrandTotalShows) {
  report.ColumnHeadings("Kind,Amount,Date & Time");
  report.ColumnWidth("10,20,30");
  // Amount is centred, so its subtotal stays blank, while the grand-total row ignores the
  // alignment when it decides what to show.
  report.ColumnAlignment("left,center,left");
  const ReportTable data = ReportTable::fromRows(
      {{"X", "1,000", QDateTime(QDate(2024, 2, 3), QTime(9, 7))}, {"X", "2", "2024-02-03 21:45"}});
  // " Kind " still matches the heading Kind, and the final 1 selects the spreadsheet program.
  report.GenerateHTMLReportGrp(data, 1, "Amount", " Kind ", 1);
  EXPECT_EQ(written(), expectedPage("grouped_widths.html"));
  ASSERT_EQ(services.started.size(), 1u);
  EXPECT_EQ(services.started[0].program, "/opt/sheet/sheet");
}

TEST_F(GroupedReportTest, DatesOnlyUnderDateHeadings) {
  // "When" holds the same text as "Update Date" but lacks the word Date, so its cell is shown
  // unchanged.
  report.ColumnHeadings("G,When,Update Date");
  report.GenerateHTMLReportGrp(ReportTable::fromRows({{"g", "2024-01-05", "2024-01-05"}}), 0, "",
                               "G", 0);
  EXPECT_TRUE(written().contains(">\r\n2024-01-05</font></td>\r\n"));
  EXPECT_TRUE(written().contains(">\r\n05 Jan 24</font></td>\r\n"));
}

TEST_F(GroupedReportTest, BlanksInATotalColumnLeaveOutThatLineOnly) {
  report.ColumnHeadings("G,Name,Amount");
  const ReportTable data = ReportTable::fromRows({{"g", "   ", "   "}, {"g", "b", "2"}});
  // Totals are off, so the Amount cell is converted only for display and gives exactly one
  // message.
  report.GenerateHTMLReportGrp(data, 0, "Amount", "G", 0);
  EXPECT_EQ(messageTexts(), QStringList{kMissing});
  const QString page = written();
  // Under Name the blanks are written as they are. Under Amount the font lines are followed
  // directly by the row's end, because the text line was dropped.
  EXPECT_TRUE(
      page.contains("<td bgcolor=\"#DAFEF0\"\r\n<font face=\"Arial\"size=\"2\"\r\n>\r\n"
                    "   </font></td>\r\n"
                    "<td bgcolor=\"#DAFEF0\"\r\n<font face=\"Arial\"size=\"2\"\r\n>\r\n"
                    "</tr>\r\n"))
      << page.toStdString();
  EXPECT_TRUE(page.endsWith("</body></html>\r\n"));
  EXPECT_EQ(services.started.size(), 1u);
}

TEST_F(GroupedReportTest, EachFailingLineGivesTheMessageAndTheRunGoesOn) {
  report.ColumnHeadings("G,A,B");
  report.ColumnAlignment("left,right");  // none for B
  const ReportTable data = ReportTable::fromRows({{"g", "1", "2"}, {"g", "3", "4"}});
  // B has index 2 in a list of two alignments. That gives 2 messages from the data rows, 2 from
  // the subtotal row and 1 from the grand-total row, whose shown-or-blank choice does not read the
  // alignment.
  report.GenerateHTMLReportGrp(data, 1, "A", "G", 0);
  // B's alignment line in both rows, then B's opening and its shown-or-blank choice in the
  // subtotal row and B's opening in the grand-total row.
  EXPECT_EQ(messageTexts(), QStringList(5, kMissing));
  EXPECT_TRUE(written().endsWith("</body></html>\r\n"));
  EXPECT_EQ(services.started.size(), 1u);
  EXPECT_EQ(services.cursor.back(), false);
}

TEST_F(GroupedReportTest, GroupByNoHeadingGroupsOnTheFirstColumn) {
  report.ColumnHeadings("Kind,Name");
  const ReportTable data = ReportTable::fromRows({{"k1", "a"}, {"k2", "b"}});
  report.GenerateHTMLReportGrp(data, 0, "", "Missing", 0);
  const QString page = written();
  EXPECT_TRUE(page.contains("<b>Kind</b></font></td>"));  // its header cell is still written
  EXPECT_TRUE(page.contains("<b>k1</b></font></td>"));
  EXPECT_TRUE(page.contains("<b>k2</b></font></td>"));
  // The group value appears in the group header only, not as a data cell.
  EXPECT_FALSE(page.contains("\r\nk1</font></td>"));
  EXPECT_TRUE(page.contains("\r\na</font></td>"));
}

TEST_F(GroupedReportTest, FileThatCannotBeWrittenGivesTheMessageOnce) {
  // The folder does not exist, so opening the file fails before any row is handled.
  report.ReportPath(folder.filePath("no such folder"));
  report.ColumnHeadings("G,Name");
  report.GenerateHTMLReportGrp(ReportTable::fromRows({{"g", "a"}, {"g", "b"}}), 0, "", "G", 0);
  EXPECT_EQ(messageTexts(), QStringList{kMissing});
  EXPECT_TRUE(services.started.empty());
  EXPECT_EQ(services.cursor.back(), false);
}

TEST_F(GroupedReportTest, NoHeadingsGivesOnlyTheMessage) {
  report.GenerateHTMLReportGrp(ReportTable(1, 1), 1, "", "G", 0);
  EXPECT_EQ(messageTexts(), QStringList{"Column Header details not mentioned!"});
  // The heading check comes before the file is opened, so none is created.
  EXPECT_FALSE(QFile::exists(report.reportFilePath()));
}

}  // namespace
