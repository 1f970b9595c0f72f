// The HTML fragments that the report builds from the readings grid and the IOL result grids.
#pragma once

#include "base/window_layout.h"

#include <QString>

#include <array>

namespace report {

// The cells of one readings column (rows 1 to 10) and of one result grid column (rows 1 to 9).
using ReadingCells = std::array<QString, ReadingGrid::readingCount>;
using IolCells = std::array<QString, IolGrid::rowLast - IolGrid::rowFirst + 1>;

// One readings column, rows 1 to 10 in order, joined by " <br> " (none after row 10).
QString readingColumnFragment(const ReadingCells& cells);

// "1 <br> 2 <br> ... <br> 10".
QString rowNumberFragment();

// One result grid column, rows 1 to 9: each cell followed by " <br> ", except row 5, which is
// "</font><font size='2'>", the cell, "</font><font size='1'><br> ". It stands inside a size-1
// font element of the template.
QString iolColumnFragment(const IolCells& cells);

}  // namespace report
