// Relations between a lens's A-constant, ACD-constant and surgeon factor, and their box texts.
#pragma once

#include <QString>

#include <optional>

namespace calc {

// SF = 0.5663 × A − 65.6.
double surgeonFactor(double aConstant);

// ACD-constant = 0.58357 × A − 63.896.
double acdConstant(double aConstant);

// A = (SF + 65.6) / 0.5663.
double aConstantOfSurgeonFactor(double surgeonFactor);

// The lens types and the A-constants accepted for them.
enum class LensType { PcIol, AcIol };

bool aConstantAccepted(LensType lens, double aConstant);

// The derived box texts of one lens frame: each value rounded to 2 decimals in the general number
// format. Nothing when the A-constant is outside the lens's range: the frame's three boxes are then
// emptied (PC-IOL: `txtFld(10)`, `txtFld(11)`, `txtFld(12)`; AC-IOL: `txtFld(15)`, `txtFld(13)`,
// `txtFld(14)`, in this order).
struct DerivedConstantTexts {
  QString surgeonFactor;  // written first: `txtFld(12)` or `txtFld(13)`
  QString acdConstant;    // then `txtFld(11)` or `txtFld(14)`
};

std::optional<DerivedConstantTexts> derivedConstantTexts(LensType lens, double aConstant);

// The PC-IOL A-constant text that `const1` writes for a surgeon factor; nothing for 0. A value
// too large for a number throws the overflow `RuntimeError`.
std::optional<QString> aConstantTextOfSurgeonFactor(double surgeonFactor);

}  // namespace calc
