// The IOL formulas: for one lens frame, the power for the desired refraction and its refraction
// function, with the labels each formula writes.
#pragma once

#include "base/runtime_error.h"
#include "calc/lens_constants.h"
#include "calc/refraction_table.h"

#include <QString>

#include <optional>
#include <vector>

namespace calc {

// The formulas of the formula list.
enum class IolFormula { Regression, SrkT, BinkhorstII, Holladay, Haigis, HofferQ };

// The list entry of a formula ("REGRESSION EMM/AMMETROPIA", "SRK/T", ...).
QString iolFormulaListText(IolFormula formula);

// Whether an edition computes "Hoffer-Q" when it is selected.
enum class HofferQRule { Computes, ComputesNothing };

// The formula to compute for the trimmed text of the formula list, compared character for
// character; nothing for any other text, for "Haigis" without `bHaigis`, and for "Hoffer-Q" in an
// edition where it computes nothing or is not offered.
std::optional<IolFormula> iolFormulaToCompute(const QString& listText, HofferQRule hofferQ,
                                              bool haigis);

// The values of one calculation that both lens frames use.
struct IolInputs {
  double K = 0;     // mean keratometry in D, the value of `lbl(5)`
  double ALin = 0;  // axial length as found in `txtALX` (SRK/T, Hoffer-Q, Binkhorst II, Holladay)
  double AL2 = 0;   // axial length after its 2-decimal rewrite (regression, Haigis)
  double DR = 0;    // desired refraction, the value of `txtFld(6)`
  double dSrk2Corr = 0;  // SRK II correction (regression)
  double K1 = 0;         // values of `txtFld(3)` and `txtFld(4)` as `Calc_K` left them (Haigis)
  double K2 = 0;
  double acdMean = 0;  // value of the AVG cell of the ACD column (Haigis)
};

// What a formula gives for one frame. The window writes, in this order: `a0Caption`,
// `emmetropiaText`, `ratioText` (those present), reports each of `failures`, writes `powerText`
// into the frame's power label and fills the frame's table from `power` and `refraction`.
struct IolFrameResult {
  bool computed = false;  // false: the frame is skipped; its labels and table stay as reset
  std::optional<QString> a0Caption;       // Haigis: `lblA0(0)` / `lblA0(1)`
  std::optional<QString> emmetropiaText;  // regression: `lbl(0)` / `lbl(3)`
  std::optional<QString> ratioText;       // regression: `lbl(7)` / `lbl(9)`
  std::vector<RuntimeError> failures;     // failed statements, in order
  double power = 0;               // the power for DR; the earlier power when its computation failed
  QString powerText;              // `lbl(8)` / `lbl(10)`
  RefractionFunction refraction;  // R(p); R(power) gives DR back
};

// One frame of a formula. `aConstant` is the frame's A-constant (`txtFld(10)` for the PC-IOL
// frame, `txtFld(15)` for the AC-IOL frame); a frame whose A-constant is not above 0 is skipped.
// `earlierPower` is the power computed before in this calculation (0 for the PC-IOL frame, then
// the PC-IOL power): a frame whose power fails shows that value.
IolFrameResult iolFrame(IolFormula formula, LensType frame, double aConstant, const IolInputs& in,
                        double earlierPower);

// The formulas one by one, with the arguments of `iolFrame`.
IolFrameResult regressionFrame(LensType frame, double aConstant, const IolInputs& in,
                               double earlierPower);
IolFrameResult srkTFrame(LensType frame, double aConstant, const IolInputs& in,
                         double earlierPower);
IolFrameResult hofferQFrame(LensType frame, double aConstant, const IolInputs& in,
                            double earlierPower);
IolFrameResult binkhorstIIFrame(LensType frame, double aConstant, const IolInputs& in,
                                double earlierPower);
IolFrameResult holladayFrame(LensType frame, double aConstant, const IolInputs& in,
                             double earlierPower);
IolFrameResult haigisFrame(LensType frame, double aConstant, const IolInputs& in,
                           double earlierPower);

}  // namespace calc
