/*
 * Builds the table by rounding the lens power to a half-dioptre centre, then stepping upwards from
 * two below it and asking the refraction function for each power.
 */
#include "calc/refraction_table.h"

#include "calc/checked_math.h"
#include "calc/number_format.h"

#include <cmath>

namespace calc {

double mGetRnd_Off(double x) {
  const double i = std::floor(x);
  // Rounding f keeps it on the band limits: 20.2449 gives 0.24 and so 20.
  const double f = roundTo2(x - i);
  if (f <= 0.24) return i;
  if (f <= 0.5) return i + 0.5;
  return i + 1;
}

RefractionTable refractionTable(double power, const RefractionFunction& refraction, int rowCount) {
  RefractionTable table;
  table.centre = mGetRnd_Off(roundTo2(power));
  double p = table.centre - 2;
  for (int i = 1; i < rowCount; ++i) {
    RefractionTableRow row;
    row.power = p;
    row.powerText = textWith2Decimals(p);
    try {
      row.refractionText = textWith2Decimals(checkedValue(refraction(p)));
    } catch (const RuntimeError& e) {
      // One failed power must not end the table.
      row.failure = e;
    }
    table.rows.push_back(std::move(row));
    p += 0.5;
  }
  return table;
}

}  // namespace calc
