/*
 * Tells radii from powers by range alone and converts between them. Labels, rewritten fields and
 * the mean all rest on kUnitOf, so changing a limit there changes them together.
 */
#include "calc/keratometry.h"

#include "calc/number_format.h"

namespace calc {

KUnit kUnitOf(double value) {
  // Both limits are inclusive; values in the gap between the ranges, such as 12 or 28.98, belong
  // to neither.
  if (value >= 6.1 && value <= 11.99) return KUnit::Millimetres;
  if (value >= 28.99 && value <= 55) return KUnit::Diopters;
  return KUnit::OutOfRange;
}

QString kUnitLabel(KUnit unit) {
  switch (unit) {
    case KUnit::Millimetres:
      return QStringLiteral("mm");
    case KUnit::Diopters:
      return QStringLiteral("D");
    case KUnit::OutOfRange:
      break;
  }
  return {};
}

double keratometryDiopters(double value) {
  switch (kUnitOf(value)) {
    case KUnit::Millimetres:
      return kKeratometricConstant / value;
    case KUnit::Diopters:
      return value;
    case KUnit::OutOfRange:
      break;
  }
  return 0;
}

double keratometryRadius(double value) {
  switch (kUnitOf(value)) {
    case KUnit::Millimetres:
      return value;
    case KUnit::Diopters:
      return kKeratometricConstant / value;
    case KUnit::OutOfRange:
      break;
  }
  return 0;
}

std::optional<CalcKTexts> calcKTexts(double k1, double k2) {
  if (k1 <= 0 || k2 <= 0) return std::nullopt;
  const KUnit u1 = kUnitOf(k1);
  const KUnit u2 = kUnitOf(k2);
  return CalcKTexts{kUnitLabel(u1), kUnitLabel(u2),
                    textWith2Decimals(u1 == KUnit::OutOfRange ? 0 : k1),
                    textWith2Decimals(u2 == KUnit::OutOfRange ? 0 : k2)};
}

double meanKeratometry(double k1, double k2) {
  const double d1 = keratometryDiopters(k1);
  const double d2 = keratometryDiopters(k2);
  // An out-of-range value arrives as 0, so one bad reading voids the mean; averaging it in would
  // turn 0 and 44 into 22.
  if (d1 > 0 && d2 > 0) return roundTo2((d1 + d2) / 2);
  return 0;
}

}  // namespace calc
