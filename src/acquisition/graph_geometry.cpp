#include "acquisition/graph_geometry.h"

#include <cmath>
#include <cstdlib>

QString scaleNumberText(int m) {
  return (m < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(std::abs(m)) +
         QLatin1Char(' ');
}

double leadingNumber(QStringView text) {
  qsizetype i = 0;
  while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  auto digitsFrom = [&](qsizetype k) {
    const qsizetype start = k;
    while (k < text.size() && text[k].isDigit() && text[k].unicode() < 128) ++k;
    return k - start;
  };
  qsizetype k = i;
  if (k < text.size() && (text[k] == QLatin1Char('-') || text[k] == QLatin1Char('+'))) ++k;
  const qsizetype intDigits = digitsFrom(k);
  k += intDigits;
  qsizetype fracDigits = 0;
  if (k < text.size() && text[k] == QLatin1Char('.')) {
    fracDigits = digitsFrom(k + 1);
    k += 1 + fracDigits;
  }
  if (intDigits + fracDigits == 0) return 0;
  if (k < text.size() && (text[k] == QLatin1Char('e') || text[k] == QLatin1Char('E'))) {
    qsizetype e = k + 1;
    if (e < text.size() && (text[e] == QLatin1Char('-') || text[e] == QLatin1Char('+'))) ++e;
    const qsizetype expDigits = digitsFrom(e);
    if (expDigits > 0) k = e + expDigits;
  }
  bool ok = false;
  const double value = text.sliced(i, k - i).toString().toDouble(&ok);
  return ok && std::isfinite(value) ? value : 0;
}

std::vector<double> storedTraceY(const QString& sData) {
  std::vector<double> heights;
  if (sData.isEmpty()) return heights;
  qsizetype start = 0;
  while (heights.size() < 501) {
    const qsizetype comma = sData.indexOf(QLatin1Char(','), start);
    const qsizetype end = comma < 0 ? sData.size() : comma;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    heights.push_back(
        sampleY(std::nearbyint(leadingNumber(QStringView(sData).sliced(start, end - start)))));
    if (comma < 0) break;
    start = comma + 1;
  }
  return heights;
}
