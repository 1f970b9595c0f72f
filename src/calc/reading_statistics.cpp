/*
 * Turns a column of readings into its rewritten cells, average and deviation, and finds the rows
 * to mark. Each positive reading is written with two decimals and read back, and the sums use that
 * value, so they agree with what the cells show.
 */
#include "calc/reading_statistics.h"

#include "calc/checked_math.h"
#include "calc/number_format.h"

#include <cmath>

namespace calc {

namespace {

// The value that a text with 2 decimals reads back as (grouping commas dropped); a text beyond
// the largest number reads as 0.
double valueOf2DecimalText(QString text) {
  const double value = text.remove(QLatin1Char(',')).toDouble();
  return std::isfinite(value) ? value : 0;
}

}  // namespace

ColumnStatistics columnStatistics(const ReadingValues& cellValues) {
  ColumnStatistics s;
  s.values = cellValues;
  Statements statements;
  for (int i = 0; i < ReadingGrid::readingCount; ++i) {
    if (cellValues[i] <= 0) continue;
    const QString text = textWith2Decimals(cellValues[i]);
    s.cells[i] = text;
    s.values[i] = valueOf2DecimalText(text);
    ++s.n;
    // The sum is assigned only after the check, so an overflow is recorded and the earlier sum
    // stays.
    statements.run([&] { s.sum = checkedValue(s.sum + s.values[i]); });
  }
  // A positive sum implies n is at least 1.
  if (s.sum > 0) s.mean = s.sum / s.n;
  for (int i = 0; i < ReadingGrid::readingCount; ++i) {
    if (s.values[i] <= 0) continue;
    statements.run([&] {
      const double deviation = s.values[i] - s.mean;
      s.sumOfSquares = checkedValue(s.sumOfSquares + deviation * deviation);
    });
  }
  // A single reading equals its mean and leaves 0 here, which keeps the divisor n - 1 from being
  // 0.
  if (s.sumOfSquares > 0) {
    statements.run([&] { s.variance = checkedDiv(s.sumOfSquares, s.n - 1); });
  }
  // Rounding the number first matters: a mean of 1.005 is stored just below the half and gives
  // "1.00", while its text alone would give "1.01".
  s.avgText = textWith2Decimals(roundTo2(s.mean));
  s.sdText = textWith2Decimals(roundTo2(checkedSqrt(s.variance)));
  s.failures = statements.takeFailures();
  return s;
}

std::optional<AverageAxialLengthTexts> averageAxialLengthTexts(const QString& avgText) {
  if (avgText == QLatin1String("0.00")) return std::nullopt;
  return AverageAxialLengthTexts{avgText, pattern00_00(valueOf2DecimalText(avgText))};
}

ReadingMarks readingMarks(const ReadingValues& axialLengths) {
  ReadingMarks marks;
  double highest = 0;
  double lowest = 0;
  for (int i = 0; i < ReadingGrid::readingCount; ++i) {
    const double v = axialLengths[i];
    if (v <= 0) continue;
    if (v > highest) {
      highest = v;
      marks.highRow = i + 1;
    }
    // A lowest of 0 means that no reading has been seen yet.
    if (lowest == 0 || v < lowest) {
      lowest = v;
      marks.lowRow = i + 1;
    }
  }
  return marks;
}

}  // namespace calc
