// The refraction table of a lens frame: nine powers in 0.5 D steps around the rounded power.
#pragma once

#include "base/runtime_error.h"
#include "base/window_layout.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace calc {

// The predicted refraction in D for a lens power in D; throws `RuntimeError` when it fails.
using RefractionFunction = std::function<double(double)>;

// Layout of the result grids `fgIOL1(0)` and `fgIOL1(1)`.
inline constexpr int kIolGridRows = IolGrid::rowLast + 1;  // the header row and rows 1 to 9
inline constexpr unsigned kTargetBackColour = 0xFF0000;    // &H00BBGGRR: blue
inline constexpr unsigned kTargetForeColour = 0xFFFFFF;    // white

// Rounds a power that carries at most two decimals to the table's 0.5 D grid, by the fraction f
// above the integer i below it: i for f up to 0.24, i + 0.5 for 0.25 to 0.5, i + 1 above
// (21.24 gives 21, 21.26 gives 21.5, 21.70 gives 22).
double mGetRnd_Off(double x);

// One table row: the power text (`IolGrid::colIOL`) and the refraction text (`IolGrid::colREF`). A
// refraction that failed has no text (the cell keeps "") and carries its failure for the window's
// report.
struct RefractionTableRow {
  double power = 0;
  QString powerText;
  std::optional<QString> refractionText;
  std::optional<RuntimeError> failure;
};

struct RefractionTable {
  double centre = 0;                     // P0, the power of `IolGrid::rowTarget`
  std::vector<RefractionTableRow> rows;  // grid rows 1 to rowCount − 1, in order
};

// The table for the power P of a frame and its refraction function: P0 = mGetRnd_Off(P rounded to
// 2 decimals); row i holds P0 − 2.5 + 0.5 × i. The window writes each row's cells in order, then
// gives `IolGrid::rowTarget` its back and then its fore colour.
RefractionTable refractionTable(double power, const RefractionFunction& refraction,
                                int rowCount = kIolGridRows);

}  // namespace calc
