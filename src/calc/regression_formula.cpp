// The SRK II regression with its ametropia ratio.
#include "calc/iol_formulas.h"
#include "calc/iol_frame_steps.h"
#include "calc/number_format.h"

namespace calc {

IolFrameResult regressionFrame(LensType, double aConstant, const IolInputs& in,
                               double earlierPower) {
  IolFrameResult result;
  if (aConstant <= 0) return result;
  result.computed = true;
  Statements statements;
  // Stays 0 if the calculation below fails, and the texts are still written.
  double dPemm = 0;
  statements.run(
      [&] { dPemm = checkedValue(aConstant - 0.9 * in.K - 2.5 * in.AL2 + in.dSrk2Corr); });
  result.emmetropiaText = textWith2Decimals(dPemm);
  const bool steep = dPemm > 14;
  result.ratioText = steep ? QStringLiteral("1.25") : QStringLiteral("1");
  const double dIolRatio = steep ? 1.25 : 1;
  // With A 118.4, K 44, AL2 23.5 and no correction, dPemm is 118.4 - 39.6 - 58.75 = 20.05.
  finishFramePower(result, statements, earlierPower, [&] { return dPemm - in.DR * dIolRatio; });
  // Solves the power equation for the refraction: 18 gives 2.05 / 1.25 = 1.64. The values are
  // captured by copy because the function outlives this call.
  result.refraction = checkedRefraction([=](double p) { return checkedDiv(dPemm - p, dIolRatio); });
  return result;
}

}  // namespace calc
