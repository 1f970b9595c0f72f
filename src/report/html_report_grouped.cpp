// GenerateHTMLReportGrp: the table report grouped by the value of one column.
#include "report/html_report.h"
#include "report/html_report_parts.h"
#include "report/report_fault.h"
#include "report/report_services.h"
#include "report/report_values.h"

#include <algorithm>
#include <type_traits>

using namespace report;

namespace {

// HtmlLines::line adds its own CR LF, so a text that already ends with this one is followed by an
// empty line in the page.
const QString kCrLf = QStringLiteral("\r\n");

// The failure handling of the grouped report: a failing step shows the report's message and the
// run goes on with the next step, so a line that cannot be made is left out. Only a file that
// cannot be written ends the run.
class GroupedRun {
 public:
  GroupedRun(ReportServices& services, HtmlLines& out) : m_services(services), m_out(out) {}

  // Returns whether the body ran to its end. What the body wrote or changed before it failed
  // stays, so a body should hold only work that may be dropped together.
  template <class Step>
  bool step(Step&& body) {
    try {
      body();
      return true;
    } catch (const ReportOutputFault&) {
      // Must come before the catch-all, which would otherwise turn an unwritable file into one
      // message per line instead of ending the run.
      throw;
    } catch (...) {
      // The cursor goes back to normal before the message, and no later step turns the wait cursor
      // on again.
      m_services.setWaitCursor(false);
      m_services.message(kParametersMissingMessage, kReportCaption);
      return false;
    }
  }

  // Writes the line, or the line that `make` makes unless making it fails.
  template <class Line>
  void line(Line&& make) {
    // A callable is evaluated inside the step, so a fault while the text is made is caught. A
    // plain string is built by the caller before this method starts, outside the step. Text that
    // reads a list entry or converts a cell must therefore be passed as a lambda.
    step([&] {
      if constexpr (std::is_invocable_v<Line>) {
        m_out.line(make());
      } else {
        m_out.line(make);
      }
    });
  }

 private:
  ReportServices& m_services;
  HtmlLines& m_out;
};

}  // namespace

// Groups are runs of neighbouring rows with the same value, compared with the row before; nothing
// is sorted here. Values A, A, B, A give three group headers, two of them for A. The group column
// itself is left out of the data rows and shown in the header row of each group.
void HTMLReport::GenerateHTMLReportGrp(const ReportSource& rptSource, short bCalc_Tot,
                                       const QString& sTotHdrs, const QString& sGrpBy,
                                       short nIs_Excel) {
  HtmlLines out;
  GroupedRun run(m_services, out);
  try {
    ReportTable data;
    // Without data there is nothing to report. This return comes before the wait cursor is set and
    // before the file is touched.
    if (!run.step([&] { data = rptSource.rows(m_Reportsource); })) return;
    const std::optional<ReportColumns> columns = startRun(m_services, *this);
    if (!columns) return;
    // Named references, not a structured binding: the lambdas below capture them.
    const QStringList& headings = columns->headings;
    const QStringList& widths = columns->widths;
    const QStringList& alignments = columns->alignments;
    const auto columnCount = static_cast<size_t>(headings.size());
    // Both lists have one entry per heading, so a heading's index is always a valid index here.
    std::vector<double> grandTotals(columnCount, 0.0);
    std::vector<double> subtotals(columnCount, 0.0);

    // Opened only once data and headings are known, so a run that ends earlier leaves an existing
    // report file as it was.
    out.open(reportFilePath());
    run.step([&] { writePageHead(out, *this); });

    // Stays 0 when no heading equals sGrpBy. The first column then does the grouping, but its
    // heading cell is still written because the skip below needs a match.
    qsizetype groupColumn = 0;
    run.line(QStringLiteral("<tr BGCOLOR=\"") + m_GridHeaderbackColor + QStringLiteral("\">") +
             kCrLf);
    for (qsizetype i = 0; i < headings.size(); ++i) {
      if (trimBlanks(headings.at(i)) == trimBlanks(sGrpBy)) {
        groupColumn = i;
        continue;
      }
      // A width list shorter than the headings makes item raise. Only this opening line is then
      // lost; the heading text below is still written.
      run.line([&] {
        const QString cell = QStringLiteral("align=\"center\" bgcolor=\"#CCCCCC\" >");
        if (widths.isEmpty()) return QStringLiteral("<td ") + cell;
        return widthOpening(item(widths, i)) + cell;
      });
      run.line(totalFont(*this) + headings.at(i) + QStringLiteral("</b></font></td>") + kCrLf);
    }
    run.line(QStringLiteral("</tr>"));

    // A subtotal or grand-total row; subtotals show only in right-aligned columns.
    const auto writeSums = [&](const std::vector<double>& sums, const QString& background,
                               bool rightAlignedOnly) {
      run.line(QStringLiteral("<tr>") + kCrLf);
      for (qsizetype c = 0; c < headings.size(); ++c) {
        if (c == groupColumn) continue;
        const double sum = sums[static_cast<size_t>(c)];
        // The background colour is used only without widths. Either way the row needs an alignment
        // entry for each column written, and each missing one costs a message.
        if (!widths.isEmpty()) {
          run.line([&] { return widthOpening(item(widths, c)); });
          run.line([&] { return alignmentLine(item(alignments, c)); });
        } else {
          run.line([&] {
            return QStringLiteral("<td align=\"") + trimBlanks(item(alignments, c)) +
                   QStringLiteral("\" bgcolor =\"") + background + QStringLiteral("\">");
          });
        }
        run.step([&] {
          // The alignment is read even for a sum of 0, so a missing one is always reported.
          const bool right = !rightAlignedOnly ||
                             trimBlanks(item(alignments, c)).toUpper() == QLatin1String("RIGHT");
          // A sum of zero or below is shown as blanks, not as a number.
          const bool shown = sum > 0 && right;
          if (shown) {
            out.line(totalFont(*this));
            out.line(numberWith2Decimals(sum) + QStringLiteral("</b></font></td>") + kCrLf);
          } else {
            out.line(totalFont(*this) + QStringLiteral("  </b></font></td>") + kCrLf);
          }
        });
      }
      run.line(QStringLiteral("</tr>"));
    };

    // Holds the index of the last row, not the number of rows: five rows give 4. The loop below
    // therefore includes it.
    m_RowCount = data.rowCount() - 1;
    QString currentGroup;
    // An empty name is found at position 1 of any heading, so without this check every column
    // would count as a total column. When it is false, totalPosition stays 0 for the whole run.
    const bool totalsNamed = !trimBlanks(sTotHdrs).isEmpty();
    int totalPosition = 0;
    for (int r = 0; r <= m_RowCount; ++r) {
      QString group;
      bool changed = false;
      // A null group value, or one that cannot be read, leaves changed false, so the row is listed
      // under the group already open.
      run.step([&] {
        const QVariant& value = data.at(static_cast<int>(groupColumn), r);
        if (isNull(value)) return;
        group = cellText(value);
        changed = group != currentGroup;
      });
      if (changed) {
        // Closes the group that just ended, so it has to run before currentGroup is replaced. The
        // first group has none before it to close.
        if (!currentGroup.isEmpty() && bCalc_Tot != 0) {
          writeSums(subtotals, QStringLiteral("#D9ECFF"), true);
          std::fill(subtotals.begin(), subtotals.end(), 0.0);
        }
        currentGroup = group;
        run.line(QStringLiteral("<tr>"));
        run.line(QStringLiteral("<td align=\"left\" colspan=\"10\" height=\"35\">"));
        run.line(QStringLiteral("<font face=\"Verdana\" Size = \"2\" Color = \"\"><b>") + group +
                 QStringLiteral("</b></font></td>"));
        run.line(QStringLiteral("</tr>"));
      }

      run.line(QStringLiteral("<tr>") + kCrLf);
      m_services.processEvents();
      for (qsizetype c = 0; c < headings.size(); ++c) {
        const QString heading = trimBlanks(headings.at(c));
        if (totalsNamed) totalPosition = containedTotalPosition(sTotHdrs, heading);
        if (c == groupColumn) continue;

        run.line([&] {
          if (!widths.isEmpty()) return widthOpening(item(widths, c));
          // Rows count from 0, so rows 0, 2, 4 get the coloured background, and only when no
          // widths are given.
          return r % 2 == 0 ? QStringLiteral("<td bgcolor=\"#DAFEF0\"") : QStringLiteral("<td");
        });
        if (!alignments.isEmpty()) run.line([&] { return alignmentLine(item(alignments, c)); });
        if (!m_GridDetailbackColor.isEmpty()) run.line(detailBackLine(m_GridDetailbackColor));
        run.line(fontLine(m_Fontface, QStringLiteral("2")));
        run.line(colourLine(m_TableTextColor));
        // The order of the tests decides what is shown. A null is handled before any conversion. A
        // value under a "Date" heading that is no date falls through to the plain text. Empty text
        // is caught before strictNumber, which raises for text such as three blanks; that cell's
        // text line is then left out.
        run.line([&] {
          const QVariant& cell = data.at(static_cast<int>(c), r);
          if (isNull(cell)) return nullCellLine();
          if (heading.contains(QLatin1String("Date"))) {
            if (const std::optional<QDateTime> date = cellDate(cell)) {
              return cellLine(
                  heading == QLatin1String("Date & Time") ? dateAndTime(*date) : shortDate(*date),
                  false);
            }
          }
          const QString text = cellText(cell);
          if (text.isEmpty()) return cellLine(QStringLiteral("&nbsp;"), false);
          if (totalPosition > 0) return cellLine(numberWith2Decimals(strictNumber(cell)), false);
          return cellLine(withHtmlBreaks(text), false);
        });
        if (bCalc_Tot != 0) {
          // A step apart from the display, so a cell whose line failed is still tried for the
          // sums. The number is converted before either sum changes, so a failure leaves both as
          // they were.
          run.step([&] {
            const QVariant& cell = data.at(static_cast<int>(c), r);
            if (totalPosition <= 0 || isNull(cell)) return;
            const double value = m_services.number(cellText(cell));
            grandTotals[static_cast<size_t>(c)] += value;
            subtotals[static_cast<size_t>(c)] += value;
          });
        }
      }
      run.line(QStringLiteral("</tr>"));
    }

    // The last group has no following change of value to trigger its subtotal, so it is written
    // here.
    if (!currentGroup.isEmpty() && bCalc_Tot != 0) {
      writeSums(subtotals, QStringLiteral("#D9ECFF"), true);
    }
    if (bCalc_Tot != 0) writeSums(grandTotals, QStringLiteral("#FFE6E6"), false);
    finishRun(m_services, *this, out, data, nIs_Excel != 0);
  } catch (const ReportOutputFault&) {
    // Reached from any point at which the file fails. The page is not opened, and the message
    // comes once however many rows were left.
    failRun(m_services, out);
  }
}
