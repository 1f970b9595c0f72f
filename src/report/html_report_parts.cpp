#include "report/html_report_parts.h"

#include "report/html_report.h"
#include "report/report_fault.h"
#include "report/report_services.h"
#include "report/report_table.h"
#include "report/report_values.h"

namespace report {

namespace {

const QString kQuote = QStringLiteral("\"");
const QString kCrLf = QStringLiteral("\r\n");
const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

QString quoted(const QString& text) { return kQuote + text + kQuote; }

}  // namespace

void HtmlLines::open(const QString& path) {
  m_file.close();
  m_file.setFileName(path);
  if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw ReportOutputFault(QStringLiteral("Path not found"));
  }
  // The lines are UTF-8; the byte-order mark says so to browsers and spreadsheet programs, which
  // otherwise read a page without a charset in the system's code page.
  if (m_file.write(kUtf8Bom) != kUtf8Bom.size())
    throw ReportOutputFault(QStringLiteral("Device I/O error"));
}

// The write is compared with the size of the UTF-8 bytes, not the text length, because one
// character can take several bytes. A short count or the -1 of a failed write both raise.
void HtmlLines::line(const QString& text) {
  const QByteArray bytes = (text + kCrLf).toUtf8();
  if (m_file.write(bytes) != bytes.size())
    throw ReportOutputFault(QStringLiteral("Device I/O error"));
}

QStringList splitList(const QString& text) {
  // Splitting empty text would give one empty entry, and the callers' isEmpty tests would then
  // take the list as given. Empty entries inside a list are kept, so "10,,30" still lines up with
  // three headings.
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
}

// The result refers into the list, so the list must outlive it. A negative index raises too.
const QString& item(const QStringList& list, qsizetype index) {
  if (index < 0 || index >= list.size()) throw ReportFault::subscriptOutOfRange();
  return list.at(index);
}

double rowNumber(const QString& entry) { return strictNumber(trimBlanks(entry)); }

int position(const QString& whole, const QString& part) {
  // indexOf gives -1 when nothing is found, which becomes 0. "Amount" in "Region,Amount" is found
  // at index 7 and gives 8.
  return static_cast<int>(whole.indexOf(part)) + 1;
}

// With "Amount,Tax" the heading "Tax" gives 8. With the single name "Amount" the heading "Net
// Amount" gives 5. Both are case-sensitive substring searches, so part of a name counts as a match
// as well.
int containedTotalPosition(const QString& sTotHdrs, const QString& heading) {
  return sTotHdrs.contains(QLatin1Char(',')) ? position(sTotHdrs, heading)
                                             : position(heading, sTotHdrs);
}

void writePageHead(HtmlLines& out, const HTMLReport& report) {
  out.line(QStringLiteral("<html><head><title>") + report.PageTitle() +
           QStringLiteral("</title></head>"));
  if (!report.PageBackColor().isEmpty()) {
    // The h2 opened here is closed by the line with the report title.
    out.line(QStringLiteral("<body bgcolor= ") + quoted(report.PageBackColor()) +
             QStringLiteral("><h2 align=\"center\">"));
  } else {
    out.line(QStringLiteral("<body><h2 align=\"center\">"));
  }
  if (!report.Fontface().isEmpty()) {
    out.line(QStringLiteral("<font face=") + quoted(report.Fontface()) + QStringLiteral(">"));
  }
  out.line(QStringLiteral("<font size=\"3\">") + report.ReportTitle() +
           QStringLiteral("</font></h2>") + kCrLf);
  out.line(QStringLiteral("<H3 align=center><font face =") + quoted(report.Fontface()) +
           QStringLiteral("><font size=\"2\">") + report.ReportSubTitle() +
           QStringLiteral("</font></H3>") + kCrLf);
  if (report.UnderLineRequired()) out.line(QStringLiteral("<hr>") + kCrLf);
  // The table tag stays open over the next lines, and only the style line closes it. Anything
  // written in between becomes part of the tag.
  out.line(QStringLiteral("<table WIDTH=\"100%\" cellpadding=") + quoted(report.CellPading()) +
           kCrLf);
  out.line(QStringLiteral(" cellspacing=") + quoted(report.CellSpacing()) + kCrLf);
  out.line(QStringLiteral(" border=") + quoted(report.Border()) + kCrLf);
  out.line(QStringLiteral(" bordercolor=\"#111111\"") + kCrLf);
  out.line(QStringLiteral("style=\"border-collapse: collapse; font-family:Verdana") +
           report.Fontface() + QStringLiteral("\">") + kCrLf);
}

void writeTableHead(HtmlLines& out, const HTMLReport& report, const QStringList& headings,
                    const QStringList& widths) {
  // The table-header-group display lets a browser repeat the header row on each printed page. The
  // grouped report writes its own header row instead.
  out.line(QStringLiteral("<THEAD style='display:table-header-group'>"));
  out.line(QStringLiteral("<tr BGCOLOR=") + quoted(report.GridHeaderbackColor()) +
           QStringLiteral(">") + kCrLf);
  for (qsizetype i = 0; i < headings.size(); ++i) {
    // Once widths are given there must be one for each heading; a shorter list raises here and
    // ends the header midway.
    if (!widths.isEmpty()) {
      out.line(QStringLiteral("<th width=") + quoted(item(widths, i)) +
               QStringLiteral("align=\"center\" bgcolor=\"#CCCCCC\" >"));
    } else {
      out.line(QStringLiteral("<th align=\"center\" bgcolor=\"#CCCCCC\" >"));
    }
    out.line(fontLine(report.Fontface(), QStringLiteral("1")) + QStringLiteral(" color=") +
             quoted(report.TableTextColor()) + QStringLiteral("><b>") + headings.at(i) +
             QStringLiteral("</b></font>"));
    out.line(QStringLiteral("</th>") + kCrLf);
  }
  out.line(QStringLiteral("</tr>"));
  out.line(QStringLiteral("</THEAD>"));
}

void writePageEnd(HtmlLines& out, const HTMLReport& report) {
  out.line(QStringLiteral("</table>"));
  out.line(QStringLiteral("<br><i><b><font size=\"2\">") + report.FooterString() +
           QStringLiteral("</b></i>"));
  // Browsers go to the start of the page for "#Top" even when no anchor has that name.
  out.line(QStringLiteral("<BR><A HREF=\"#Top\">Back to Top </A><H5>"));
  out.line(QStringLiteral("</body></html>"));
}

// Leaves the td tag open; alignmentLine supplies the closing bracket.
QString widthOpening(const QString& width) { return QStringLiteral("<td width=") + quoted(width); }

QString alignmentLine(const QString& alignment) {
  return QStringLiteral("align=") + quoted(trimBlanks(alignment)) + QStringLiteral(">");
}

QString detailBackLine(const QString& colour) {
  return QStringLiteral(" bgcolor=") + quoted(colour) + QStringLiteral(">");
}

// Leaves the font tag open so that a colour can follow. In a data cell, colourLine has to come
// next to close it.
QString fontLine(const QString& face, const QString& size) {
  return QStringLiteral("<font face=") + quoted(face) + QStringLiteral("size=") + quoted(size);
}

QString colourLine(const QString& colour) {
  // Without a colour the bracket is still needed to end the font tag.
  if (colour.isEmpty()) return QStringLiteral(">");
  return QStringLiteral(" color=") + quoted(colour) + QStringLiteral(">");
}

QString nullCellLine() { return QStringLiteral(" &nbsp; </font></td>"); }

// Closes the font and td elements that the earlier lines of the cell opened.
QString cellLine(const QString& shown, bool bold) {
  if (bold) return QStringLiteral("<b>") + shown + QStringLiteral("</b></font></td>");
  return shown + QStringLiteral("</font></td>");
}

// Opens font and b, so the caller has to end its text with the closing b, font and td tags.
QString totalFont(const HTMLReport& report) {
  return fontLine(report.Fontface(), QStringLiteral("2")) + QStringLiteral(" color=") +
         quoted(report.TableTextColor()) + QStringLiteral("><b>");
}

// The number of totals sets the number of cells. Alignments are read with or without widths, so
// each total needs an entry; a missing one raises and leaves the row unfinished.
void writeTotalRow(HtmlLines& out, const HTMLReport& report, const QStringList& widths,
                   const QStringList& alignments, const std::vector<double>& totals) {
  out.line(QStringLiteral("<tr>") + kCrLf);
  for (size_t c = 0; c < totals.size(); ++c) {
    const auto i = static_cast<qsizetype>(c);
    if (!widths.isEmpty()) {
      out.line(widthOpening(item(widths, i)));
      out.line(alignmentLine(item(alignments, i)));
    } else {
      out.line(QStringLiteral("<td align=") + quoted(trimBlanks(item(alignments, i))) +
               QStringLiteral(" bgcolor ='#FFE6E6'>"));
    }
    // Zero and negative totals are shown as two blanks.
    const QString shown = totals[c] > 0 ? numberWith2Decimals(totals[c]) : QStringLiteral("  ");
    out.line(totalFont(report) + shown + QStringLiteral("</b></font></td>") + kCrLf);
  }
  out.line(QStringLiteral("</tr>"));
}

// The cursor changes only on success, so a caller that gets nothing back can return at once. After
// success it must reach finishRun or failRun to have the cursor restored.
std::optional<ReportColumns> startRun(ReportServices& services, const HTMLReport& report) {
  if (report.ColumnHeadings().isEmpty()) {
    services.message(kNoHeadingsMessage, kReportCaption);
    return std::nullopt;
  }
  ReportColumns columns{splitList(report.ColumnHeadings()), splitList(report.ColumnWidth()),
                        splitList(report.ColumnAlignment())};
  services.setWaitCursor(true);
  return columns;
}

void finishRun(ReportServices& services, const HTMLReport& report, HtmlLines& out,
               const ReportTable& data, bool spreadsheet) {
  writePageEnd(out, report);
  // Closing writes out what QFile still buffers, so it must happen before another program reads
  // the page.
  out.close();
  services.setWaitCursor(false);
  // With no rows the page is still written, but not opened.
  if (!data.isEmpty()) openFinishedReport(services, report, spreadsheet);
}

void failRun(ReportServices& services, HtmlLines& out) {
  // What was written before the failure stays on disk as an incomplete page.
  out.close();
  services.setWaitCursor(false);
  services.message(kParametersMissingMessage, kReportCaption);
}

void openFinishedReport(ReportServices& services, const HTMLReport& report, bool spreadsheet) {
  services.processEvents();
  services.setWaitCursor(true);
  const QString offline =
      report.PageTitle() + QStringLiteral(" - Microsoft Internet Explorer - [Working OffLine]");
  const QString online = report.PageTitle() + QStringLiteral(" - Microsoft Internet Explorer");
  // Each round asks for both titles, but only the second result decides whether to stop. The limit
  // of 20 rounds ends the loop even if a window never closes.
  for (int round = 0; round < kWindowClosingRounds; ++round) {
    services.closeOpenWindow(offline);
    if (services.closeOpenWindow(online) == 0) break;
  }
  services.setWaitCursor(false);

  const QString file = report.reportFilePath();
  const QString program = spreadsheet ? services.spreadsheetProgram() : services.browserProgram();
  // Both failures return here, before the keys are sent, so the keystrokes do not land in some
  // other window.
  if (program.isEmpty()) {
    services.message(QStringLiteral("The report was written to ") + file +
                         QStringLiteral(", but no program is registered to open it."),
                     kReportCaption);
    return;
  }
  if (!services.startProgram(program, {file})) {
    services.message(QStringLiteral("The report was written to ") + file +
                         QStringLiteral(", but the program ") + program +
                         QStringLiteral(" could not be started."),
                     kReportCaption);
    return;
  }
  // Keys for the page just opened: the letters, then Alt+V, T, S.
  if (!spreadsheet) services.sendKeys(QStringLiteral("ALT%(VTS)"));
}

}  // namespace report
