// The Haigis formula: the lens placed from the A-constant, the measured ACD and the axial length.
#include "calc/iol_formulas.h"
#include "calc/iol_frame_steps.h"
#include "calc/keratometry.h"
#include "calc/number_format.h"

namespace calc {

IolFrameResult haigisFrame(LensType, double aConstant, const IolInputs& in, double earlierPower) {
  IolFrameResult result;
  // Without a positive A-constant nothing is calculated and the result goes back before computed
  // is set.
  if (aConstant <= 0) return result;
  result.computed = true;
  Statements statements;
  constexpr double nc = 1.3315;
  constexpr double n = 1336;
  constexpr double dx = 0.012;
  constexpr double a1 = 0.4;
  constexpr double a2 = 0.1;
  const double radius = (keratometryRadius(in.K1) + keratometryRadius(in.K2)) / 2;
  const double acdM = in.acdMean;
  const double al = in.AL2;
  const double dr = in.DR;
  // For an A-constant of 118.4 this gives about 1.527; with an ACD of 3 and a length of 23, d is
  // then 1.527 + 1.2 + 2.3 = 5.027.
  const double a0 = 0.62467 * aConstant - 72.434;
  result.a0Caption = QStringLiteral("a0 : ") + generalNumber(a0);
  const double d = a0 + a1 * acdM + a2 * al;
  double dc = 0;
  // Corneal power from the mean radius: 331.5 / 7.8 = 42.5. If the division fails, dc stays 0 and
  // the next statement still runs.
  statements.run([&] { dc = checkedDiv((nc - 1) * 1000, radius); });
  double z = 0;
  statements.run([&] { z = dc + checkedDiv(dr, 1 - dr * dx); });
  finishFramePower(result, statements, earlierPower,
                   [&] { return checkedDiv(n, al - d) - checkedDiv(n, checkedDiv(n, z) - d); });
  // Solves the power formula for the refraction: q is the value z would need for lens power p, and
  // the last step undoes the dx conversion applied to dr.
  result.refraction = checkedRefraction([=](double p) {
    const double q = checkedDiv(n * (n - (al - d) * p), n * (al - d) + d * (n - (al - d) * p));
    return checkedDiv(q - dc, 1 + (q - dc) * dx);
  });
  return result;
}

}  // namespace calc
