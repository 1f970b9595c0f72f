/*
 * Turns stored text into graph heights and formats the scale's numbers: storedTraceY cuts the text
 * at commas, and leadingNumber reads each piece after skipping its blanks and tabs.
 */
#include "acquisition/graph_geometry.h"

#include "calc/leading_number.h"

#include <cmath>
#include <cstdlib>

QString scaleNumberText(int m) {
  return (m < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(std::abs(m)) +
         QLatin1Char(' ');
}

double leadingNumber(QStringView text) {
  qsizetype i = 0;
  while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  return calc::readLeadingNumber(text.sliced(i)).value;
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
    // The piece after the last comma counts too, even when empty: "12," gives 32 and then 20, the
    // base line.
    if (comma < 0) break;
    start = comma + 1;
  }
  return heights;
}
