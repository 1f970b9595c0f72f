// The pieces the three table-report generators share: the output file, the lines of the page
// head, cells, total rows and page end, and opening the finished page.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class HTMLReport;
class ReportServices;
class ReportTable;

namespace report {

inline const QString kReportCaption = QStringLiteral("HTML Report");
inline const QString kNoHeadingsMessage = QStringLiteral("Column Header details not mentioned!");
inline const QString kParametersMissingMessage =
    QStringLiteral("Some required parameters are missing");
inline constexpr int kWindowClosingRounds = 20;

// The output file, written line by line in UTF-8, each line followed by CR LF. Closed when it
// goes.
class HtmlLines {
 public:
  // Creates or empties the file and starts it with the UTF-8 byte-order mark; raises the
  // report's run-time error when it cannot.
  void open(const QString& path);
  // Raises the report's run-time error when the line cannot be written.
  void line(const QString& text);
  void close() { m_file.close(); }

 private:
  QFile m_file;
};

// A comma-separated list; empty text gives no entries.
QStringList splitList(const QString& text);
// The list's entry; raises "Subscript out of range" past its end.
const QString& item(const QStringList& list, qsizetype index);
// A list entry that names a row number, read as a number.
double rowNumber(const QString& entry);

// Position from 1 of `part` in `whole` (1 for an empty part), 0 when absent.
int position(const QString& whole, const QString& part);
// The total position of a column in the containment rule: where the heading occurs in sTotHdrs
// when that lists several headings, else where sTotHdrs occurs in the heading.
int containedTotalPosition(const QString& sTotHdrs, const QString& heading);

// The page head, from the html tag to the table's style line.
void writePageHead(HtmlLines& out, const HTMLReport& report);
// The header row inside its THEAD, one th cell per heading.
void writeTableHead(HtmlLines& out, const HTMLReport& report, const QStringList& headings,
                    const QStringList& widths);
// Footer and the end of the page.
void writePageEnd(HtmlLines& out, const HTMLReport& report);

// Lines of a data cell.
QString widthOpening(const QString& width);                  // <td width="w"
QString alignmentLine(const QString& alignment);             // align="a">
QString detailBackLine(const QString& colour);               //  bgcolor="c">
QString fontLine(const QString& face, const QString& size);  // <font face="f"size="s"
QString colourLine(const QString& colour);                   //  color="c">, or > alone
QString nullCellLine();                                      //  &nbsp; </font></td>
QString cellLine(const QString& shown, bool bold);           // [<b>]shown[</b>]</font></td>
// The font text that opens a total cell: <font face="f"size="2" color="c"><b>
QString totalFont(const HTMLReport& report);

// The closing total row of the plain and stock tables.
void writeTotalRow(HtmlLines& out, const HTMLReport& report, const QStringList& widths,
                   const QStringList& alignments, const std::vector<double>& totals);

// The column texts of the report split at ",": headings, widths and alignments.
struct ReportColumns {
  QStringList headings;
  QStringList widths;
  QStringList alignments;
};

// The start of every run once the data is loaded: the column lists, with the wait cursor on;
// nothing, after the message, when the report has no headings.
std::optional<ReportColumns> startRun(ReportServices& services, const HTMLReport& report);
// The end of every run: the page end, the file closed, the normal cursor, and unless the data is
// empty the finished page opened.
void finishRun(ReportServices& services, const HTMLReport& report, HtmlLines& out,
               const ReportTable& data, bool spreadsheet);
// A run that ends at a failure: the file closed, the normal cursor, the message.
void failRun(ReportServices& services, HtmlLines& out);

// Closes the program's windows still showing this page (a bounded number of rounds), then starts
// the spreadsheet or the browser program on the file; a program that cannot be started is told
// in a message.
void openFinishedReport(ReportServices& services, const HTMLReport& report, bool spreadsheet);

}  // namespace report
