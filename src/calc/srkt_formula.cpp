// The SRK/T formula.
#include "calc/iol_formulas.h"
#include "calc/iol_frame_steps.h"
#include "calc/keratometry.h"
#include "calc/number_format.h"

namespace calc {

IolFrameResult srkTFrame(LensType, double aConstant, const IolInputs& in, double earlierPower) {
  IolFrameResult result;
  if (aConstant <= 0) return result;
  result.computed = true;
  Statements statements;
  const double al = in.ALin;
  // Lengths up to 24.2 are used as they are; longer ones are shortened, so 26 becomes about 25.15.
  const double lcor = al <= 24.2 ? al : -3.446 + 1.716 * al - 0.0237 * al * al;
  // Stays 0 if the division by K fails, and the steps below go on with it.
  double r = 0;
  statements.run([&] { r = checkedDiv(kKeratometricConstant, in.K); });
  const double lopt = 0.97971 * al + 0.6569;
  const double n = 1.336 * r - 0.3333 * lopt;
  const double cw = -5.41 + 0.58412 * lcor + 0.098 * in.K;
  double h = 0;
  // A steep cornea with a long eye makes the root's argument negative: h then stays 0.
  statements.run([&] { h = r - checkedSqrt(r * r - cw * cw / 4); });
  const double acdConst = 0.62467 * aConstant - 68.747;
  // For an A-constant of 118.4, acdConst is about 5.214 and offset about 1.878.
  const double offset = acdConst - 3.336;
  const double c = h + offset;
  const double la = lopt - c;
  const double d = 1.336 * r - 0.3333 * c;
  // The power and the refraction below share these rounded terms, so one remains the algebraic
  // inverse of the other. With DR 0 they drop out of the power.
  const double q1 = roundTo2(12 * n + lopt * r);
  const double q2 = roundTo2(12 * d + c * r);
  finishFramePower(result, statements, earlierPower, [&] {
    return checkedDiv(1336 * (n - 0.001 * in.DR * q1), (d - 0.001 * in.DR * q2) * la);
  });
  // Captures copies, since the function is used after these locals are gone.
  result.refraction = checkedRefraction([=](double p) {
    return checkedDiv(1336 * n - p * la * d, 1.336 * q1 - 0.001 * p * la * q2);
  });
  return result;
}

}  // namespace calc
