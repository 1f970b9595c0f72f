// Sizes of the compression work buffer and of the largest output a zlib stream can give.
#pragma once

#include <QtGlobal>

#include <cmath>

// n + 1 % of n + 12, rounded to the nearest whole number with halves to the even neighbour
// (0 gives 12, 50 gives 62, 150 gives 164); never below 0.
inline qint64 workBufferSize(qint64 n) {
  const double m = static_cast<double>(n) + static_cast<double>(n) * 0.01 + 12;
  double whole = std::floor(m);
  const double rest = m - whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1;
  return whole < 0 ? 0 : static_cast<qint64>(whole);
}

// Deflate expands a stream by at most this factor.
inline constexpr qint64 kLargestInflateRatio = 1032;
