#include "acquisition/number_text.h"

#include <cmath>
#include <cstdio>

QString plainNumberText(double value) {
  if (value == 0.0) return QStringLiteral("0");  // also -0
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value))
    return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  // %.15g switches to an exponent exactly where the number format does (below 1E-04, from 1E+15)
  // and drops trailing zeros; only the exponent letter differs.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  QString text = QString::fromLatin1(buffer);
  text.replace(QLatin1Char('e'), QLatin1Char('E'));
  return text;
}
