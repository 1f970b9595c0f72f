// The HTML fragments that the report builds from the readings grid and the IOL result grids.
#include "report/report_fragments.h"

#include "report/html_escape.h"

namespace report {

namespace {
const QLatin1String kBreak(" <br> ");
}

QString readingColumnFragment(const std::array<QString, kReportReadingRows>& cells) {
  QString fragment;
  for (int i = 0; i < kReportReadingRows; ++i) {
    if (i > 0) fragment += kBreak;
    fragment += escapeHtml(cells[i]);
  }
  return fragment;
}

QString rowNumberFragment() {
  QString fragment;
  for (int n = 1; n <= kReportReadingRows; ++n) {
    if (n > 1) fragment += kBreak;
    fragment += QString::number(n);
  }
  return fragment;
}

QString iolColumnFragment(const std::array<QString, kReportIolRows>& cells) {
  QString fragment;
  for (int row = 1; row <= kReportIolRows; ++row) {
    const QString cell = escapeHtml(cells[row - 1]);
    if (row == kReportIolTargetRow)
      fragment += QLatin1String("</font><font size='2'>") + cell +
                  QLatin1String("</font><font size='1'><br> ");
    else
      fragment += cell + kBreak;
  }
  return fragment;
}

}  // namespace report
