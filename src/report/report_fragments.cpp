// The HTML fragments that the report builds from the readings grid and the IOL result grids.
#include "report/report_fragments.h"

#include "report/html_escape.h"

namespace report {

namespace {
const QLatin1String kBreak(" <br> ");
}

QString readingColumnFragment(const ReadingCells& cells) {
  QString fragment;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // The separator goes before a cell, not after it, so ten cells give nine breaks. An empty cell
    // still gets its break, which keeps later rows on their own lines.
    if (i > 0) fragment += kBreak;
    fragment += escapeHtml(cells[i]);
  }
  return fragment;
}

QString rowNumberFragment() {
  QString fragment;
  for (int n = ReadingGrid::rowFirstReading; n <= ReadingGrid::rowLastReading; ++n) {
    // The first number is 1, so this test leaves out the break before it.
    if (n > 1) fragment += kBreak;
    fragment += QString::number(n);
  }
  return fragment;
}

QString iolColumnFragment(const IolCells& cells) {
  QString fragment;
  for (int row = IolGrid::rowFirst; row <= IolGrid::rowLast; ++row) {
    // Rows count from rowFirst but the array from 0, so row 5 reads cells[4].
    const QString cell = escapeHtml(cells[row - IolGrid::rowFirst]);
    // The target row closes the template's open font element and ends by opening a size-1 one
    // again, so the tags stay balanced for the rows that follow.
    if (row == IolGrid::rowTarget)
      fragment += QLatin1String("</font><font size='2'>") + cell +
                  QLatin1String("</font><font size='1'><br> ");
    else
      fragment += cell + kBreak;
  }
  return fragment;
}

}  // namespace report
