// GenerateHTMLReportTest: the stock listing of the table report.
#include "report/html_report.h"
#include "report/html_report_parts.h"
#include "report/report_services.h"
#include "report/report_values.h"

using namespace report;

// Sends each cell out in pieces: opening, alignment, background, font, colour, then content. A
// fault anywhere jumps to the catch, so what was written before it stays in the file.
void HTMLReport::GenerateHTMLReportTest(const ReportSource& rptSource, short bCalc_Tot,
                                        const QString& sTotHdrs, short nIs_Excel,
                                        const QString& GrpColumns1, const QString& GrpColumns2) {
  HtmlLines out;
  try {
    // Rows are read before the file is opened, so a source that throws here leaves the report file
    // untouched.
    const ReportTable data = rptSource.rows(m_Reportsource);
    const std::optional<ReportColumns> columns = startRun(m_services, *this);
    if (!columns) return;
    const auto& [headings, widths, alignments] = *columns;
    const QStringList list1 = splitList(GrpColumns1);
    const QStringList list2 = splitList(GrpColumns2);
    std::vector<double> totals(static_cast<size_t>(headings.size()), 0.0);

    out.open(reportFilePath());
    writePageHead(out, *this);
    writeTableHead(out, *this, headings, widths);

    // Holds the index of the last row: five rows give 4, and none gives -1, which skips the loop.
    m_RowCount = data.rowCount() - 1;
    const bool totalsNamed = !trimBlanks(sTotHdrs).isEmpty();
    qsizetype listPosition = 0;  // shared by both lists
    int totalPosition = 0;
    for (int r = 0; r <= m_RowCount; ++r) {
      // Compares the one-based row number with the one entry at listPosition. With lists "3,7" and
      // "5" the position is 1 after row 3, past the end of the second list, and reading it there
      // ends the run.
      const auto inList = [&](const QStringList& list) {
        return !list.isEmpty() && r + 1 == rowNumber(item(list, listPosition));
      };
      out.line(QStringLiteral("<tr>\r\n"));
      m_services.processEvents();
      for (qsizetype c = 0; c < headings.size(); ++c) {
        const QString heading = trimBlanks(headings.at(c));
        if (totalsNamed) totalPosition = containedTotalPosition(sTotHdrs, heading);

        if (!widths.isEmpty()) {
          // Widths replace the row colours, so the second list is not read in this case.
          out.line(widthOpening(item(widths, c)));
        } else {
          const bool marked = inList(list1);
          // A row in both lists gets the second list's colour, but the first still makes it bold
          // and keeps it out of the totals.
          if (inList(list2)) {
            out.line(QStringLiteral("<td bgcolor=\"#FFE6E6\""));
          } else if (marked) {
            out.line(QStringLiteral("<td bgcolor=\"#FF9900\""));
          } else {
            out.line(r % 2 == 0 ? QStringLiteral("<td bgcolor=\"#DAFEF0\"")
                                : QStringLiteral("<td"));
          }
        }
        if (!alignments.isEmpty()) out.line(alignmentLine(item(alignments, c)));
        if (!m_GridDetailbackColor.isEmpty()) {
          out.line(detailBackLine(m_GridDetailbackColor));
        } else {
          const QVariant& stock = data.at(static_cast<int>(c), r);
          if (!isNull(stock) && heading == QLatin1String("Cl. Stock") &&
              leadingNumber(cellText(stock)) == 0) {
            out.line(QStringLiteral(" bgcolor =\"#C0C0C0\">"));
          }
        }
        const bool bold = inList(list1);
        out.line(fontLine(m_Fontface, bold ? QStringLiteral("2") : QStringLiteral("1")));
        out.line(colourLine(m_TableTextColor));

        const QVariant& cell = data.at(static_cast<int>(c), r);
        if (isNull(cell)) {
          out.line(nullCellLine());
        } else {
          const std::optional<QDateTime> date =
              heading == QLatin1String("Release Date") ? std::nullopt : cellDate(cell);
          const QString text = cellText(cell);
          QString shown;
          // Order matters: a blank cell in a total column becomes a space here before it can be
          // formatted as a number.
          if (date) {
            shown = heading == QLatin1String("Date & Time") ? dateAndTime(*date) : shortDate(*date);
          } else if (trimBlanks(text).isEmpty()) {
            shown = QStringLiteral(" &nbsp; ");
          } else if (totalPosition <= 0) {
            shown = withHtmlBreaks(text);
          } else if (heading == QLatin1String("Qty")) {
            shown = wholeNumber(m_services.number(text));
          } else {
            shown = numberWith2Decimals(m_services.number(text));
          }
          out.line(cellLine(shown, bold));
        }
        // Rows of the first list stay out of the sums. A null cell was shown without trouble
        // above, but reading its text here ends the run.
        if (bCalc_Tot != 0 && totalPosition > 0 && !inList(list1)) {
          totals[static_cast<size_t>(c)] += leadingNumber(cellText(cell));
        }
      }
      out.line(QStringLiteral("</tr>"));
      // Moves on only after the current entry has matched, so entries must ascend: with "4,2" row
      // 2 is never marked. The last entry stays in place.
      if (inList(list1) && listPosition < list1.size() - 1) ++listPosition;
    }

    if (bCalc_Tot != 0) writeTotalRow(out, *this, widths, alignments, totals);
    finishRun(m_services, *this, out, data, nIs_Excel != 0);
  } catch (...) {
    failRun(m_services, out);
  }
}
