// The plain number text of captured distances: up to 15 significant digits, shortest form.
#pragma once

#include <QString>

// A number as the grid cells show a freshly captured distance: rounded to 15 significant digits,
// no trailing zeros, a point as decimal separator, a leading "0" before the point, a minus sign
// when negative, no leading blank (3.096, 13.932, 23.22, -0.5, 0). Magnitudes below 1E-04 or from
// 1E+15 on are written with an exponent ("1E-05", "1.5E+15").
QString plainNumberText(double value);
