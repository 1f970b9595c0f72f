// The Hoffer Q formula (1993, with the 1994 corrections).
#include "calc/iol_formulas.h"
#include "calc/iol_frame_steps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace calc {

namespace {

// std::tan expects radians, while the keratometry and the formula's own angles are in degrees.
double tanDegrees(double degrees) { return std::tan(degrees * std::numbers::pi / 180); }

}  // namespace

IolFrameResult hofferQFrame(LensType, double aConstant, const IolInputs& in, double earlierPower) {
  IolFrameResult result;
  if (aConstant <= 0) return result;
  result.computed = true;
  Statements statements;
  const double al = in.ALin;
  const double k = in.K;
  const double pAcd = acdConstant(aConstant);
  // The limited length places the lens only; the optics use the measured length.
  const double l = std::clamp(al, 18.5, 31.0);
  // A length of exactly 23 still takes the first pair of values; m and g must switch at the same
  // limit. With the clamped length, the angle 0.1 × (g − l)² below stays under 10 degrees.
  const double m = l <= 23 ? 1 : -1;
  const double g = l <= 23 ? 28 : 23.5;
  const double tanK = tanDegrees(k);
  // At l = 23.5 the second and fourth terms vanish, leaving pAcd + tan²K − 0.99166.
  const double c = pAcd + 0.3 * (l - 23.5) + tanK * tanK +
                   0.1 * m * (23.5 - l) * (23.5 - l) * tanDegrees(0.1 * (g - l) * (g - l)) -
                   0.99166;
  finishFramePower(result, statements, earlierPower, [&] {
    const double r = checkedDiv(in.DR, 1 - 0.012 * in.DR);
    return checkedDiv(1336, al - c - 0.05) -
           checkedDiv(1.336, checkedDiv(1.336, k + r) - (c + 0.05) / 1000);
  });
  // The power formula run backwards: image is what remains of the total after the lens power p, rc
  // is the refraction at the cornea, and the last step reverses the 0.012 conversion used for r. A
  // result of 0 for rc stays 0.
  result.refraction = checkedRefraction([=](double p) {
    const double image = checkedDiv(1336, al - c - 0.05) - p;
    const double rc = checkedDiv(1.336, checkedDiv(1.336, image) + (c + 0.05) / 1000) - k;
    return checkedDiv(rc, 1 + 0.012 * rc);
  });
  return result;
}

}  // namespace calc
