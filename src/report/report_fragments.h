// The HTML fragments that the report builds from the readings grid and the IOL result grids.
#pragma once

#include <QString>

#include <array>

namespace report {

inline constexpr int kReportReadingRows = 10;  // readings grid rows 1 to 10
inline constexpr int kReportIolRows = 9;       // result grid rows 1 to 9
inline constexpr int kReportIolTargetRow = 5;  // the rounded power, shown one size larger

// One readings column, rows 1 to 10 in order, joined by " <br> " (none after row 10).
QString readingColumnFragment(const std::array<QString, kReportReadingRows>& cells);

// "1 <br> 2 <br> ... <br> 10".
QString rowNumberFragment();

// One result grid column, rows 1 to 9: each cell followed by " <br> ", except row 5, which is
// "</font><font size='2'>", the cell, "</font><font size='1'><br> ". It stands inside a size-1
// font element of the template.
QString iolColumnFragment(const std::array<QString, kReportIolRows>& cells);

}  // namespace report
