// The number formats in which results are written back to the window, and their roundings.
#pragma once

#include <QString>

namespace calc {

// Nearest integer; an exact half goes to the even neighbour (2.5 gives 2, 3.5 gives 4).
double roundHalfEven(double x);

// x × 100 rounded to an integer, halves to even, divided by 100 (0.125 gives 0.12).
// Values too large to carry decimals come back unchanged.
double roundTo2(double x);

// "Text with 2 decimals": the value written with 15 significant digits, that text rounded to two
// decimals with a half away from zero, thousands grouped by "," (0.125 gives "0.13", -1.5 gives
// "-1.50", 1234.5 gives "1,234.50"). A value that rounds to zero is "0.00", without a sign.
// Infinite and undefined values are written as the general number format writes them.
QString textWith2Decimals(double x);

// The general number format: the shortest text of up to 15 significant digits, no trailing
// zeros, a point, a leading 0, a minus sign; very small or large values in E notation ("1E-05").
// Every format here writes a point whatever the locale.
QString generalNumber(double x);

// The pattern "#00.00": at least two digits before the point, exactly two after it, no grouping
// (9.5 gives "09.50").
QString pattern00_00(double x);

}  // namespace calc
