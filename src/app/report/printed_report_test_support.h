// Test support for printed reports: the refraction tables and the patient's name as a PDF of the
// report places them, and the checks that the tables can be read on paper.
#pragma once

#include "base/window_layout.h"
#include "platform/browser/browser_test_support.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// One lens's refraction table on paper: the words under its "IOL (D)" and "REF (D)" headings
// (IolGrid::colIOL, IolGrid::colREF), rows 1 to 9 from the top.
struct PrintedLensTable {
  std::array<std::vector<PdfWord>, 2> columns;
};

namespace printed_report {

constexpr double kMinimumHeight = 6;    // points
constexpr double kMinimumOfName = 0.5;  // of the patient's name

// The word on the same line as `word`, nearest to its right (or left) with this text.
inline const PdfWord* besideOnLine(const std::vector<PdfWord>& words, const PdfWord& word,
                                   const QString& text, bool right) {
  const PdfWord* nearest = nullptr;
  for (const PdfWord& w : words) {
    if (w.page != word.page || w.text != text) continue;
    if (std::abs(w.box.center().y() - word.box.center().y()) > word.box.height() / 2) continue;
    const double gap = right ? w.box.left() - word.box.right() : word.box.left() - w.box.right();
    if (gap < 0) continue;
    if (!nearest || gap < (right ? nearest->box.left() - word.box.right()
                                 : word.box.left() - nearest->box.right()))
      nearest = &w;
  }
  return nearest;
}

}  // namespace printed_report

// The refraction tables of a printed report, left to right on the page (PC-IOL, then AC-IOL): under
// each "IOL (D)" and "REF (D)" heading, the first nine numbers centred in its column.
inline std::vector<PrintedLensTable> printedLensTables(const std::vector<PdfWord>& words) {
  using printed_report::besideOnLine;
  static const QRegularExpression number(QStringLiteral("^-?\\d+[.,]\\d+$"));
  std::vector<std::pair<double, PrintedLensTable>> tables;
  for (const PdfWord& ref : words) {
    if (ref.text != QLatin1String("REF")) continue;
    const PdfWord* iol = besideOnLine(words, ref, QStringLiteral("IOL"), false);
    const PdfWord* refUnit = besideOnLine(words, ref, QStringLiteral("(D)"), true);
    if (!iol || !refUnit) continue;
    const PdfWord* iolUnit = besideOnLine(words, *iol, QStringLiteral("(D)"), true);
    if (!iolUnit) continue;
    const std::array<double, 2> centres = {(iol->box.left() + iolUnit->box.right()) / 2,
                                           (ref.box.left() + refUnit->box.right()) / 2};
    const double halfWidth = (centres[1] - centres[0]) / 2;
    PrintedLensTable table;
    for (int c = 0; c < 2; ++c) {
      std::vector<PdfWord>& column = table.columns[c];
      for (const PdfWord& w : words)
        if (w.page == ref.page && w.box.top() > ref.box.bottom() &&
            std::abs(w.box.center().x() - centres[c]) < halfWidth &&
            number.match(w.text).hasMatch())
          column.push_back(w);
      std::sort(column.begin(), column.end(),
                [](const PdfWord& a, const PdfWord& b) { return a.box.top() < b.box.top(); });
      if (column.size() > std::size_t(IolGrid::rowLast)) column.resize(IolGrid::rowLast);
    }
    tables.emplace_back(iol->box.left(), table);
  }
  std::sort(tables.begin(), tables.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PrintedLensTable> result;
  for (auto& t : tables) result.push_back(t.second);
  return result;
}

// The height of the patient's name on paper: of the tallest of its words (0 when it is missing).
inline double printedNameHeight(const std::vector<PdfWord>& words, const QString& name) {
  double height = 0;
  for (const QString& part : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    for (const PdfWord& w : pdfWordsOf(words, part)) height = std::max(height, w.box.height());
  return height;
}

// What keeps the printed refraction tables from being read, one sentence each; empty when both
// tables are there in full, every number is at least 6 pt high and half the height of the name, and
// the row-5 power and refraction stand out from their neighbours.
inline QStringList printedLensTableFaults(const std::vector<PdfWord>& words, const QString& name) {
  using namespace printed_report;
  QStringList faults;
  const double nameHeight = printedNameHeight(words, name);
  if (nameHeight <= 0)
    faults << QStringLiteral("the patient's name \"%1\" is not printed").arg(name);
  const std::vector<PrintedLensTable> tables = printedLensTables(words);
  if (tables.size() != 2) faults << QStringLiteral("%1 refraction tables").arg(tables.size());
  const double minimum = std::max(kMinimumHeight, kMinimumOfName * nameHeight);
  for (std::size_t t = 0; t < tables.size(); ++t) {
    for (int c = 0; c < 2; ++c) {
      const std::vector<PdfWord>& column = tables[t].columns[c];
      const QString where = QStringLiteral("table %1 %2").arg(t + 1).arg(c == 0 ? "IOL" : "REF");
      if (column.size() != std::size_t(IolGrid::rowLast)) {
        faults << QStringLiteral("%1: %2 numbers").arg(where).arg(column.size());
        continue;
      }
      for (int r = 0; r < IolGrid::rowLast; ++r)
        if (column[r].box.height() < minimum)
          faults << QStringLiteral("%1 row %2: \"%3\" %4 pt high, less than %5 pt")
                        .arg(where)
                        .arg(r + 1)
                        .arg(column[r].text)
                        .arg(column[r].box.height(), 0, 'f', 2)
                        .arg(minimum, 0, 'f', 2);
      // Row r is at index r - 1.
      const double target = column[IolGrid::rowTarget - 1].box.height();
      if (target <= column[IolGrid::rowTarget - 2].box.height() ||
          target <= column[IolGrid::rowTarget].box.height())
        faults << QStringLiteral("%1: row %2 is no larger than its neighbours")
                      .arg(where)
                      .arg(IolGrid::rowTarget);
    }
  }
  return faults;
}

// The heights in points, for a failure's message: the name's, then each table's columns.
inline QString printedHeights(const std::vector<PdfWord>& words, const QString& name) {
  QString text = QStringLiteral("name %1 pt").arg(printedNameHeight(words, name), 0, 'f', 2);
  const std::vector<PrintedLensTable> tables = printedLensTables(words);
  for (std::size_t t = 0; t < tables.size(); ++t)
    for (int c = 0; c < 2; ++c) {
      text += QStringLiteral("; table %1 %2:").arg(t + 1).arg(c == 0 ? "IOL" : "REF");
      for (const PdfWord& w : tables[t].columns[c])
        text += QStringLiteral(" %1 (%2)").arg(w.text).arg(w.box.height(), 0, 'f', 2);
    }
  return text;
}
