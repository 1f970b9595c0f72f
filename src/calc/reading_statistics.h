// Average and standard deviation of a readings column, and the high and low axial-length marks.
#pragma once

#include "base/runtime_error.h"
#include "base/window_layout.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace calc {

// Reading rows 1 to 10 of the readings grid; index 0 is row 1.
using ReadingValues = std::array<double, ReadingGrid::readingCount>;

// The outcome of one column: rewritten reading cells, the AVG and SD cells and the working values.
struct ColumnStatistics {
  // The new text of each reading cell (its value > 0), or nothing when the cell keeps its text.
  std::array<std::optional<QString>, ReadingGrid::readingCount> cells;
  // The values of the cells after the rewrite (a cell that keeps its text keeps its value).
  ReadingValues values{};
  int n = 0;
  double sum = 0;
  double mean = 0;
  double sumOfSquares = 0;
  double variance = 0;
  QString avgText;                     // row 11
  QString sdText;                      // row 12
  std::vector<RuntimeError> failures;  // in the order they happened
};

// The statistics of one column from the values of its reading cells (rows 1 to 10). Every
// statistic works on the 2-decimal values the cells are rewritten with; the deviation is the
// sample deviation with n − 1, 0 for one reading or equal readings.
ColumnStatistics columnStatistics(const ReadingValues& cellValues);

// The rows (1 to 10, 0 for none) of the highest and lowest positive axial lengths. The first of
// equal values keeps the mark. The window marks the high row first, then the low row, so a row
// that is both shows the low colour.
struct ReadingMarks {
  int highRow = 0;
  int lowRow = 0;
};

ReadingMarks readingMarks(const ReadingValues& axialLengths);

// Colours of the marks (&H00BBGGRR): those of the legend labels `lblH` and `lblL`, and the AVG row.
inline constexpr unsigned kHighMarkColour = 0x2C10AB;
inline constexpr unsigned kLowMarkColour = 0x0F6A15;
inline constexpr unsigned kAvgRowColour = 0x0762F8;

// The two texts that the axial-length box gets, one after the other, from the AVG text of the AL
// column: that text, then its value in the pattern "#00.00" ("9.50", then "09.50"). Nothing when
// the AVG text is "0.00" (no reading): the box keeps its text.
struct AverageAxialLengthTexts {
  QString first;
  QString second;
};

std::optional<AverageAxialLengthTexts> averageAxialLengthTexts(const QString& avgText);

}  // namespace calc
