/*
 * Writes a table to an HTML page row by row and passes the result to finishRun. GenerateHTMLReport
 * fetches the data, takes headings, widths and alignments from startRun, and only then opens the
 * file; each cell is put together from several lines, while sums gather in one slot per column for
 * the total row. An exception on the way ends in failRun.
 */
#include "report/html_report.h"

#include "report/html_report_parts.h"
#include "report/report_services.h"
#include "report/report_values.h"

#include <QCoreApplication>

using namespace report;

namespace {

// The position from 1 of the first total heading equal to the column's heading, both trimmed.
int totalIndex(const QStringList& totalHeadings, const QString& heading) {
  // Positions start at 1, so 0 is free to mean "not a total column".
  const QString wanted = trimBlanks(heading);
  for (qsizetype i = 0; i < totalHeadings.size(); ++i) {
    if (trimBlanks(totalHeadings.at(i)) == wanted) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace

// Qt can name the program folder only once an application object exists; without one the path
// starts empty.
HTMLReport::HTMLReport(ReportServices& services)
    : m_services(services),
      m_ReportPath(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                : QString()) {}

QString HTMLReport::reportFilePath() const {
  return m_ReportPath + QLatin1Char('/') + m_ReportFileName;
}

void HTMLReport::GenerateHTMLReport(const ReportSource& rptSource, bool bCalc_Tot,
                                    const QString& sTotHdrs, short nIs_Excel,
                                    const QString& GrpColumns) {
  HtmlLines out;
  try {
    const ReportTable data = rptSource.rows(m_Reportsource);
    const std::optional<ReportColumns> columns = startRun(m_services, *this);
    if (!columns) return;
    const auto& [headings, widths, alignments] = *columns;
    const QStringList groups = splitList(GrpColumns);
    const bool grouped = !trimBlanks(GrpColumns).isEmpty();
    std::vector<double> totals(static_cast<size_t>(headings.size()), 0.0);

    out.open(reportFilePath());
    writePageHead(out, *this);
    writeTableHead(out, *this, headings, widths);

    // An index, not a count: 10 rows give 9, and with 0 rows it is -1, so the loop below does not
    // run.
    m_RowCount = data.rowCount() - 1;
    const QStringList totalHeadings =
        trimBlanks(sTotHdrs).isEmpty() ? QStringList() : sTotHdrs.split(QLatin1Char(','));
    qsizetype group = 0;
    for (int r = 0; r <= m_RowCount; ++r) {
      // Entries are row numbers from 1, matched one at a time in list order. With "2,5", r = 1
      // matches the first entry and r = 4 the second; with "5,2" the 2 would never match.
      const auto isGroupRow = [&] { return grouped && r + 1 == rowNumber(item(groups, group)); };
      out.line(QStringLiteral("<tr>\r\n"));
      m_services.processEvents();
      for (qsizetype c = 0; c < headings.size(); ++c) {
        const int total = totalIndex(totalHeadings, headings.at(c));
        const bool groupRow = isGroupRow();
        // The tags below are left without their '>' so that the next lines can add to them. When
        // widths are given, neither background colour below is used.
        if (!widths.isEmpty()) {
          out.line(widthOpening(item(widths, c)));
        } else if (groupRow) {
          out.line(QStringLiteral("<td bgcolor=\"#FFE6E6\""));
        } else {
          out.line(r % 2 == 0 ? QStringLiteral("<td bgcolor=\"#DAFEF0\"") : QStringLiteral("<td"));
        }
        if (!alignments.isEmpty()) out.line(alignmentLine(item(alignments, c)));
        if (!m_GridDetailbackColor.isEmpty()) out.line(detailBackLine(m_GridDetailbackColor));
        out.line(fontLine(m_Fontface, groupRow ? QStringLiteral("2") : QStringLiteral("1")));
        out.line(colourLine(m_TableTextColor));

        const QVariant& cell = data.at(static_cast<int>(c), r);
        if (isNull(cell)) {
          out.line(nullCellLine());
        } else {
          const QString text = cellText(cell);
          QString shown;
          if (trimBlanks(text).isEmpty()) {
            shown = QStringLiteral(" &nbsp; ");
          } else if (total > 0) {
            shown = numberWith2Decimals(m_services.number(text));
          } else {
            shown = withHtmlBreaks(text);
          }
          out.line(cellLine(shown, groupRow));
        }
        if (bCalc_Tot && total > 0 && !groupRow) {
          totals[static_cast<size_t>(c)] += m_services.number(cellText(cell));
        }
      }
      out.line(QStringLiteral("</tr>"));
      // Moves on only after the whole row, because isGroupRow is asked again for each cell. The
      // index stops at the last entry, which keeps it inside the list.
      if (isGroupRow() && group < groups.size() - 1) ++group;
    }

    if (bCalc_Tot) writeTotalRow(out, *this, widths, alignments, totals);
    finishRun(m_services, *this, out, data, nIs_Excel != 0);
  } catch (...) {
    failRun(m_services, out);
  }
}
