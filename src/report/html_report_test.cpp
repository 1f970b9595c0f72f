/*
 * Runs HTMLReport against recorded desktop services and checks both the page on disk and what the
 * run asked of the desktop. A test sets properties on the fixture's report and calls a generator.
 * It then reads the file back through written() and looks at the messages, cursor switches, close
 * requests and started programs. Each test gets its own fixture, but inside one test the recorded
 * services add up over several runs, the properties stay set and the page file is written anew.
 */
#include "report/html_report.h"

#include "report/browser_decoding_test_support.h"
#include "report/html_report_fixture_test_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>

namespace {

// A second copy of the text in kParametersMissingMessage, so a change of the wording there has to
// be made here too.
const QString kMissing = QStringLiteral("Some required parameters are missing");

// Three rows of two columns that cover the cell kinds: plain texts, a text of blanks only, a text
// with a CR LF inside, a null and a number that is not a text.
ReportTable defaultsTable() {
  return ReportTable::fromRows({{"Alpha", "10"}, {"   ", "two\r\nlines"}, {QVariant(), 3.5}});
}

TEST_F(HtmlReportTest, PropertiesStartWithTheirDefaultsAndKeepWhatIsWritten) {
  // The fixture's own report will not do here, because SetUp has already written its ReportPath.
  HTMLReport fresh(services);
  EXPECT_EQ(fresh.CellPading(), "3");
  EXPECT_EQ(fresh.CellSpacing(), "0");
  EXPECT_EQ(fresh.Border(), "1");
  EXPECT_EQ(fresh.GridHeaderbackColor(), "#C0C0C0");
  EXPECT_EQ(fresh.Fontface(), "Arial");
  EXPECT_EQ(fresh.ReportFileName(), "HTMLRpt.html");
  EXPECT_EQ(fresh.ReportPath(), QString());  // the program folder; this test has no program
  EXPECT_EQ(fresh.PageTitle(), "HTML Report");
  EXPECT_EQ(fresh.ReportTitle(), "Sample HTML Report");
  EXPECT_TRUE(fresh.UnderLineRequired());
  EXPECT_EQ(fresh.RowCount(), 0);
  EXPECT_FALSE(fresh.TotalRequired());
  for (const QString& empty :
       {fresh.GridDetailbackColor(), fresh.ColumnWidth(), fresh.ColumnAlignment(),
        fresh.ColumnHeadings(), fresh.ReportSubTitle(), fresh.TableTextColor(),
        fresh.FooterString(), fresh.PageBackColor(), fresh.ColumnTotal()}) {
    EXPECT_TRUE(empty.isEmpty());
  }
  // Written values come back unchanged, without checks.
  fresh.Border(" x ");
  fresh.ColumnTotal("Amount");
  fresh.TotalRequired(true);
  fresh.UnderLineRequired(false);
  EXPECT_EQ(fresh.Border(), " x ");
  EXPECT_EQ(fresh.ColumnTotal(), "Amount");
  EXPECT_TRUE(fresh.TotalRequired());
  EXPECT_FALSE(fresh.UnderLineRequired());
}

TEST_F(HtmlReportTest, DefaultLookAlternatesRowsAndOpensTheBrowser) {
  report.ColumnHeadings("Name,Value");
  report.GenerateHTMLReport(defaultsTable(), false, "", 0, "");
  EXPECT_EQ(written(), expectedPage("plain_defaults.html"));
  // Three rows give 2: the count is the index of the last row, not the number of rows.
  EXPECT_EQ(report.RowCount(), 2);
  EXPECT_TRUE(services.messages.empty());
  ASSERT_EQ(services.started.size(), 1u);
  EXPECT_EQ(services.started[0].program, "/opt/browser/iexplore.exe");
  EXPECT_EQ(services.started[0].arguments, QStringList{report.reportFilePath()});
  EXPECT_EQ(services.keys, std::vector<QString>{"ALT%(VTS)"});
  // Each switch to the wait cursor is followed by one back, so the operator is left with the
  // normal cursor.
  EXPECT_EQ(services.cursor, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(services.eventRounds, 3 + 1 + 2);  // each row, before closing, each close call
}

// The last argument "2" names the row "Sub", as group rows are numbered from 1. Loss therefore
// adds up to -5 + 0 + 2 = -3; with the group row it would be -4.
TEST_F(HtmlReportTest, GroupRowIsBoldAndLeftOutOfTheTotals) {
  report.PageTitle("Sales");
  report.ReportTitle("Monthly");
  report.ReportSubTitle("Stock");
  report.PageBackColor("#FFFFFF");
  report.TableTextColor("#000080");
  report.UnderLineRequired(false);
  report.FooterString("End of report");
  report.ColumnHeadings("Item,Amount, Loss");
  report.ColumnAlignment("left,right, center");
  const ReportTable data = ReportTable::fromRows(
      {{"A", "1,250", "-5"}, {"Sub", "100", "-1"}, {"B", "-20.5", "0"}, {"C", "0.004", "2"}});
  // The heading " Loss" and the total entry "Loss " have their blanks at opposite ends, so they
  // are not equal as raw texts; the expected page settles how they are matched. The 1 chooses the
  // spreadsheet program, which gets no keystrokes, unlike the browser.
  report.GenerateHTMLReport(data, true, "Amount,Loss ", 1, "2");
  EXPECT_EQ(written(), expectedPage("plain_groups_totals.html"));
  ASSERT_EQ(services.started.size(), 1u);
  EXPECT_EQ(services.started[0].program, "/opt/sheet/sheet");
  EXPECT_TRUE(services.keys.empty());
}

TEST_F(HtmlReportTest, WidthsAlignmentsAndDetailColour) {
  report.Fontface("");
  report.ColumnHeadings("Name,Value");
  report.ColumnWidth("30%,70%");
  report.ColumnAlignment("left,right");
  report.GridDetailbackColor("#EEEEEE");
  // The values add up to 4 + 6.255 = 10.255, which has three decimals, so the expected page also
  // settles how a total is shortened for display.
  report.GenerateHTMLReport(ReportTable::fromRows({{"One", "4"}, {"Two", "6.255"}}), true, "Value",
                            0, "");
  EXPECT_EQ(written(), expectedPage("plain_widths.html"));
}

// Browsers and spreadsheet programs read a page that names no charset in their code page; the
// byte-order mark makes them read it as UTF-8, and the page's lines stay as they are.
TEST_F(HtmlReportTest, EveryGeneratorsPageStartsWithTheUtf8Mark) {
  // Mixes Western European letters, a Polish one and a Chinese character, so no single-byte code
  // page could show the whole text correctly.
  const QString name = QString::fromUtf8("J\u00fcrgen Lef\u00e8vre \u0141ukasz \u4e2d");
  const ReportTable data = ReportTable::fromRows({{"G", name, "1"}});
  report.ColumnHeadings("Group,Name,Qty");
  report.ColumnAlignment("left,left,right");
  report.ReportTitle(name);
  struct Generator {
    const char* name;
    std::function<void()> run;
  };
  const Generator generators[] = {
      {"plain", [&] { report.GenerateHTMLReport(data, false, "", 0, ""); }},
      {"stock", [&] { report.GenerateHTMLReportTest(data, 0, "", 0, "", ""); }},
      {"grouped", [&] { report.GenerateHTMLReportGrp(data, 0, "", "Group", 1); }},
  };
  for (const Generator& g : generators) {
    SCOPED_TRACE(g.name);
    // Without this a generator that writes nothing would be checked against the page of the one
    // before it.
    QFile::remove(report.reportFilePath());
    g.run();
    EXPECT_TRUE(services.messages.empty());
    QFile file(report.reportFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The "<" ends the last hex escape; a hex digit in its place would be read as part of the
    // escape.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<html><head><title>HTML Report</title></head>\r\n"));
    const QString page = browserText(bytes);
    EXPECT_EQ(page.count(name), 2);  // the title and the cell
    EXPECT_EQ(page, written());
  }
}

TEST_F(HtmlReportTest, RecordSetRowsAreFetchedOnce) {
  // ReportSource keeps only a pointer to the record set, so it has to live until the run is over.
  TableRecordSet records(defaultsTable());
  report.ColumnHeadings("Name,Value");
  // Has to be set before the run, since the kind decides how the source is read; a report left
  // alone expects a table.
  report.Reportsource(ReportSourceKind::kRecordSet);
  report.GenerateHTMLReport(records, false, "", 0, "");
  EXPECT_EQ(records.fetches, 1);
  EXPECT_EQ(written(), expectedPage("plain_defaults.html"));
}

TEST_F(HtmlReportTest, RowCountIsTheIndexOfTheLastRow) {
  report.ColumnHeadings("N");
  ReportTable data(1, 10);
  report.GenerateHTMLReport(data, false, "", 0, "");
  EXPECT_EQ(report.RowCount(), 9);
}

// Bold cell lines of the page.
int boldCells(const QString& page) {
  // Lines end in CR LF and "$" matches just before the LF, so the CR has to be in the pattern.
  // Lines that merely contain a bold tag further on, such as the footer or a total cell, do not
  // count because "<b>" must open the line.
  return static_cast<int>(page.count(
      QRegularExpression("^<b>.*</b></font></td>\r$", QRegularExpression::MultilineOption)));
}

TEST_F(HtmlReportTest, GroupRowsAreTakenOneEntryAtATime) {
  report.ColumnHeadings("N");
  const ReportTable rows = ReportTable::fromRows({{"1"}, {"2"}, {"3"}, {"4"}, {"5"}});
  struct Case {
    QString groups;
    int bold;
  } cases[] = {{"2,4", 2}, {"4,2", 1}, {"3,9,5", 1}, {" 5 ", 1}, {"  ", 0}, {"", 0}};
  // The rows pass once and only the current entry is compared, the next one being taken after a
  // match. With "4,2" row 2 passes while 4 is awaited, so only row 4 is bold. With "3,9,5" row 3
  // matches, then 9 is awaited to the end and row 5 stays plain.
  for (const Case& c : cases) {
    report.GenerateHTMLReport(rows, false, "", 0, c.groups);
    EXPECT_EQ(boldCells(written()), c.bold) << c.groups.toStdString();
  }
  EXPECT_TRUE(services.messages.empty());
}

TEST_F(HtmlReportTest, NoHeadingsGivesOnlyTheMessage) {
  TableRecordSet records(defaultsTable());
  report.Reportsource(ReportSourceKind::kRecordSet);
  report.GenerateHTMLReport(records, false, "", 0, "");
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text, "Column Header details not mentioned!");
  EXPECT_EQ(services.messages[0].title, "HTML Report");
  // The headings are checked before the output file is created and before the wait cursor is set,
  // so there is nothing to undo.
  EXPECT_FALSE(QFile::exists(report.reportFilePath()));
  EXPECT_TRUE(services.cursor.empty());
  EXPECT_TRUE(services.started.empty());
}

TEST_F(HtmlReportTest, MissingParametersEndTheRunWithTheMessage) {
  struct Case {
    const char* what;
    QString headings, widths, alignments, totals, groups;
    bool calcTotals;
    ReportTable data;
    int rowCount;  // as set before the failure
  };
  const ReportTable twoByTwo = ReportTable::fromRows({{"a", "1"}, {"b", "2"}});
  // A table of two rows sets the count to 1. The widths case keeps the initial 0 because the
  // header row already needs the widths and fails before the count is set. The last case has one
  // row, whose index is 0.
  const Case cases[] = {
      {"fewer data columns than headings", "A,B,C", "", "", "", "", false, twoByTwo, 1},
      {"fewer widths than headings", "A,B", "10", "", "", "", false, twoByTwo, 0},
      {"fewer alignments than headings", "A,B", "", "left", "", "", false, twoByTwo, 1},
      {"total row without alignments", "A,B", "", "", "B", "", true, twoByTwo, 1},
      {"total row with widths and no alignments", "A,B", "5,5", "", "B", "", true, twoByTwo, 1},
      {"group entry that is no number", "A,B", "", "", "", "x", false, twoByTwo, 1},
      {"null cell in a total column", "A,B", "", "l,r", "B", "", true,
       ReportTable::fromRows({{"a", QVariant()}}), 0},
  };
  for (const Case& c : cases) {
    // New services and a new report for each case, so that one message is expected every time and
    // the count starts from 0.
    RecordingReportServices run;
    HTMLReport failing(run);
    failing.ReportPath(folder.path());
    failing.ColumnHeadings(c.headings);
    failing.ColumnWidth(c.widths);
    failing.ColumnAlignment(c.alignments);
    failing.GenerateHTMLReport(c.data, c.calcTotals, c.totals, 0, c.groups);
    ASSERT_EQ(run.messages.size(), 1u) << c.what;
    EXPECT_EQ(run.messages[0].text, kMissing) << c.what;
    EXPECT_EQ(run.messages[0].title, "HTML Report") << c.what;
    EXPECT_TRUE(run.started.empty()) << c.what;
    // Reading the last entry needs at least one switch; every case has headings, so the wait
    // cursor was set before the failure.
    EXPECT_EQ(run.cursor.back(), false) << c.what;
    EXPECT_EQ(failing.RowCount(), c.rowCount) << c.what;
  }
}

TEST_F(HtmlReportTest, WhatWasWrittenBeforeAFailureStays) {
  report.ColumnHeadings("A,B");
  // One null column under two headings: the first cell is written in full, while the second has
  // its opening lines on the page before its missing value ends the run. The file therefore stops
  // in the middle of a cell, without the page end.
  report.GenerateHTMLReport(ReportTable(1, 1), false, "", 0, "");
  EXPECT_EQ(messageTexts(), QStringList{kMissing});
  EXPECT_TRUE(
      written().endsWith("</THEAD>\r\n<tr>\r\n\r\n"
                         "<td bgcolor=\"#DAFEF0\"\r\n<font face=\"Arial\"size=\"1\"\r\n>\r\n"
                         " &nbsp; </font></td>\r\n"
                         "<td bgcolor=\"#DAFEF0\"\r\n<font face=\"Arial\"size=\"1\"\r\n>\r\n"))
      << written().right(300).toStdString();
}

TEST_F(HtmlReportTest, SourceOfTheWrongKindIsAMissingParameter) {
  report.ColumnHeadings("Name,Value");
  report.Reportsource(ReportSourceKind::kRecordSet);
  report.GenerateHTMLReport(defaultsTable(), false, "", 0, "");
  EXPECT_EQ(messageTexts(), QStringList{kMissing});
  // The source is read before the file is created, so a wrong kind leaves no page behind.
  EXPECT_FALSE(QFile::exists(report.reportFilePath()));

  TableRecordSet records(defaultsTable());
  report.Reportsource(ReportSourceKind::kTable);
  report.GenerateHTMLReport(records, false, "", 0, "");
  EXPECT_EQ(records.fetches, 0);
  // The second entry comes from this run and the first from the run above, as the recorded
  // messages are not cleared in between.
  EXPECT_EQ(messageTexts(), (QStringList{kMissing, kMissing}));
}

TEST_F(HtmlReportTest, FolderThatCannotBeWrittenIsAMissingParameter) {
  // Opening a file does not create its folder, so the run fails at the first step of writing,
  // before the row count is set.
  report.ReportPath(folder.filePath("no such folder"));
  report.ColumnHeadings("Name,Value");
  report.GenerateHTMLReport(defaultsTable(), false, "", 0, "");
  EXPECT_EQ(messageTexts(), QStringList{kMissing});
  EXPECT_EQ(report.RowCount(), 0);
  EXPECT_TRUE(services.started.empty());
}

TEST_F(HtmlReportTest, NoDataWritesTheEmptyTableAndOpensNothing) {
  report.ColumnHeadings("Name,Value");
  report.GenerateHTMLReport(ReportTable(), false, "", 0, "");
  EXPECT_TRUE(
      written().endsWith("</THEAD>\r\n</table>\r\n<br><i><b><font size=\"2\"></b></i>\r\n"
                         "<BR><A HREF=\"#Top\">Back to Top </A><H5>\r\n</body></html>\r\n"));
  // No rows give 0 - 1 = -1, which differs from the 0 of a report that has not counted yet.
  EXPECT_EQ(report.RowCount(), -1);
  EXPECT_TRUE(services.started.empty());
  EXPECT_TRUE(services.messages.empty());
}

}  // namespace

namespace {

// Windows are found by their exact title, so the online and the offline form have to be asked for
// separately.
const QString kOnline = QStringLiteral("HTML Report - Microsoft Internet Explorer");
const QString kOffline =
    QStringLiteral("HTML Report - Microsoft Internet Explorer - [Working OffLine]");

// Fixes the table and headings, so that these tests differ only in windows, programs and paths.
class OpeningTest : public HtmlReportTest {
 protected:
  void run(short spreadsheet = 0) {
    report.ColumnHeadings("Name,Value");
    report.GenerateHTMLReport(defaultsTable(), false, "", spreadsheet, "");
  }
};

TEST_F(OpeningTest, EarlierPageWindowsAreClosedFirst) {
  services.openWindow(kOnline);
  services.openWindow(kOffline);
  run();
  EXPECT_TRUE(services.windows.empty());
  // One request each: the windows close at once, so no further round follows.
  EXPECT_EQ(services.closeRequests[kOffline], 1);
  EXPECT_EQ(services.closeRequests[kOnline], 1);
  EXPECT_EQ(services.started.size(), 1u);
}

TEST_F(OpeningTest, WindowThatStaysOpenIsAskedTwentyTimes) {
  services.openWindow(kOnline, true);
  run();
  // Both titles are asked for in every round, even the one without a window, up to
  // kWindowClosingRounds. The page is opened afterwards all the same.
  EXPECT_EQ(services.closeRequests[kOffline], 20);
  EXPECT_EQ(services.closeRequests[kOnline], 20);
  EXPECT_EQ(services.started.size(), 1u);
}

TEST_F(OpeningTest, PathWithBlanksIsTheProgramsOneArgument) {
  const QString odd = folder.filePath("my reports; $(id) & more");
  // The run does not create the report folder itself.
  ASSERT_TRUE(QDir().mkpath(odd));
  report.ReportPath(odd);
  run();
  ASSERT_EQ(services.started.size(), 1u);
  // The path arrives as a single list entry with its blanks, ";", "$(" and "&" unchanged, as no
  // shell splits or expands it.
  EXPECT_EQ(services.started[0].arguments, QStringList{odd + "/HTMLRpt.html"});
}

TEST_F(OpeningTest, UnregisteredProgramIsToldNotIgnored) {
  // An empty path is how the services say that no program is registered.
  services.spreadsheet.clear();
  run(1);
  EXPECT_TRUE(services.started.empty());
  EXPECT_EQ(messageTexts(), QStringList{"The report was written to " + report.reportFilePath() +
                                        ", but no program is registered to open it."});
}

TEST_F(OpeningTest, ProgramThatCannotStartIsToldAndGetsNoKeys) {
  services.startSucceeds = false;
  run();
  EXPECT_EQ(messageTexts(), QStringList{"The report was written to " + report.reportFilePath() +
                                        ", but the program /opt/browser/iexplore.exe could not "
                                        "be started."});
  EXPECT_EQ(services.messages[0].title, "HTML Report");
  // Keystrokes are meant for the window of the started program, so a failed start must send none.
  EXPECT_TRUE(services.keys.empty());
}

}  // namespace
