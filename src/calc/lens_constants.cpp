/*
 * Converts between the A-constant and the constants derived from it, and makes the box texts. The
 * range check comes before any derived text is made.
 */
#include "calc/lens_constants.h"

#include "calc/checked_math.h"
#include "calc/number_format.h"

namespace calc {

double surgeonFactor(double aConstant) { return 0.5663 * aConstant - 65.6; }

double acdConstant(double aConstant) { return 0.58357 * aConstant - 63.896; }

double aConstantOfSurgeonFactor(double surgeonFactor) { return (surgeonFactor + 65.6) / 0.5663; }

bool aConstantAccepted(LensType lens, double aConstant) {
  if (lens == LensType::PcIol) return aConstant >= 100 && aConstant <= 130;
  return aConstant >= 110 && aConstant <= 120;
}

std::optional<DerivedConstantTexts> derivedConstantTexts(LensType lens, double aConstant) {
  if (!aConstantAccepted(lens, aConstant)) return std::nullopt;
  // For 118.4 the surgeon factor 1.44992 becomes 1.45 and the ACD-constant 5.198688 becomes 5.2.
  return DerivedConstantTexts{generalNumber(roundTo2(surgeonFactor(aConstant))),
                              generalNumber(roundTo2(acdConstant(aConstant)))};
}

std::optional<QString> aConstantTextOfSurgeonFactor(double surgeonFactor) {
  if (surgeonFactor == 0) return std::nullopt;
  // Rounding hides the loss on the way back: 1.45 gives 67.05 / 0.5663 = 118.4001, hence 118.4.
  return generalNumber(roundTo2(checkedValue(aConstantOfSurgeonFactor(surgeonFactor))));
}

}  // namespace calc
