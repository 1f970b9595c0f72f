// Keratometry: telling corneal radii from powers, the 2-decimal rewrite of K1 and K2, mean K.
#pragma once

#include <QString>

#include <optional>

namespace calc {

// The keratometric constant: K in D = 337.5 / radius in mm.
inline constexpr double kKeratometricConstant = 337.5;

// What a keratometry value is, told apart by its range.
enum class KUnit {
  Millimetres,  // 6.1 to 11.99: a corneal radius
  Diopters,     // 28.99 to 55: a corneal power
  OutOfRange,   // anything else
};

KUnit kUnitOf(double value);

// The unit label: "mm", "D" or "".
QString kUnitLabel(KUnit unit);

// The value in diopters: a radius becomes 337.5 / radius, a power stays, anything else is 0.
double keratometryDiopters(double value);

// The corneal radius in mm: a radius stays, a power becomes 337.5 / power, anything else is 0.
double keratometryRadius(double value);

// What `Calc_K` writes, in this order: `lblUnit(0)`, `lblUnit(1)`, `txtFld(3)`, `txtFld(4)`.
struct CalcKTexts {
  QString unit1;  // lblUnit(0)
  QString unit2;  // lblUnit(1)
  QString k1;     // txtFld(3): "0.00" when out of range
  QString k2;     // txtFld(4)
};

// `Calc_K` on the values of K1 and K2; nothing (fields and labels left as they are) unless both
// are positive.
std::optional<CalcKTexts> calcKTexts(double k1, double k2);

// The mean keratometry K in D from the values of K1 and K2 as `Calc_K` left them: the mean of
// both powers rounded to 2 decimals, or 0 unless both are in range.
double meanKeratometry(double k1, double k2);

}  // namespace calc
