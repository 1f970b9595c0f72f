/*
 * Links the text of a formula list entry to the function that computes it. iolFormulaToCompute
 * finds the formula by comparing with the texts of iolFormulaListText, so both directions share
 * one set of names, and iolFrame takes a formula and calls its frame function.
 */
#include "calc/iol_formulas.h"

namespace calc {

QString iolFormulaListText(IolFormula formula) {
  switch (formula) {
    case IolFormula::Regression:
      return QStringLiteral("REGRESSION EMM/AMMETROPIA");
    case IolFormula::SrkT:
      return QStringLiteral("SRK/T");
    case IolFormula::BinkhorstII:
      return QStringLiteral("Binkhorst II");
    case IolFormula::Holladay:
      return QStringLiteral("Holladay");
    case IolFormula::Haigis:
      return QStringLiteral("Haigis");
    case IolFormula::HofferQ:
      return QStringLiteral("Hoffer-Q");
  }
  return {};
}

// The text must match an entry exactly, including case. An unknown text and a known formula that
// is not enabled both give nothing, so the caller cannot tell them apart from the result.
std::optional<IolFormula> iolFormulaToCompute(const QString& listText, HofferQRule hofferQ,
                                              bool haigis) {
  // A new formula must be added to this list as well as to both switches; otherwise its text is
  // never recognised.
  for (IolFormula f : {IolFormula::Regression, IolFormula::SrkT, IolFormula::BinkhorstII,
                       IolFormula::Holladay, IolFormula::Haigis, IolFormula::HofferQ}) {
    if (listText != iolFormulaListText(f)) continue;
    if (f == IolFormula::Haigis && !haigis) return std::nullopt;
    // Only HofferQRule::Computes lets this entry through; under another rule it is recognised but
    // not calculated.
    if (f == IolFormula::HofferQ && hofferQ != HofferQRule::Computes) return std::nullopt;
    return f;
  }
  return std::nullopt;
}

// Passes its arguments on unchanged, so the handling of a missing A-constant is left to the
// formula called.
IolFrameResult iolFrame(IolFormula formula, LensType frame, double aConstant, const IolInputs& in,
                        double earlierPower) {
  switch (formula) {
    case IolFormula::Regression:
      return regressionFrame(frame, aConstant, in, earlierPower);
    case IolFormula::SrkT:
      return srkTFrame(frame, aConstant, in, earlierPower);
    case IolFormula::BinkhorstII:
      return binkhorstIIFrame(frame, aConstant, in, earlierPower);
    case IolFormula::Holladay:
      return holladayFrame(frame, aConstant, in, earlierPower);
    case IolFormula::Haigis:
      return haigisFrame(frame, aConstant, in, earlierPower);
    case IolFormula::HofferQ:
      return hofferQFrame(frame, aConstant, in, earlierPower);
  }
  // Reached only for a value outside the enumerators; the result is then a default one.
  return {};
}

}  // namespace calc
