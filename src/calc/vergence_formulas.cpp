// Binkhorst II and Holladay: thin-lens vergence formulas that differ in where they place the lens.
#include "calc/iol_formulas.h"
#include "calc/iol_frame_steps.h"
#include "calc/keratometry.h"

#include <cmath>

namespace calc {

namespace {

// The power that gives the refraction dr at the spectacle plane (12 mm) for a lens x mm behind
// the cornea in an eye of optical length l with corneal radius r.
double vergencePower(double r, double l, double x, double dr) {
  return checkedDiv(1336 * (1.336 * r - 0.3333 * l - 0.001 * dr * (16.032 * r - 4 * l + l * r)),
                    (l - x) * (1.336 * r - 0.3333 * x - 0.001 * dr * (16.032 * r - 4 * x + x * r)));
}

// The inverse of `vergencePower`: the refraction that the power p gives.
RefractionFunction vergenceRefraction(double r, double l, double x) {
  return checkedRefraction([=](double p) {
    return checkedDiv(
        1336 * (1.336 * r - 0.3333 * l) - (l - x) * p * (1.336 * r - 0.3333 * x),
        1.336 * (16.032 * r - 4 * l + r * l) - 0.001 * p * (l - x) * (16.032 * r - 4 * x + r * x));
  });
}

}  // namespace

IolFrameResult binkhorstIIFrame(LensType frame, double aConstant, const IolInputs& in,
                                double earlierPower) {
  IolFrameResult result;
  if (aConstant <= 0) return result;
  result.computed = true;
  Statements statements;
  const double l = in.ALin + (frame == LensType::PcIol ? 0.1984 : 0.19847);
  double r = 0;
  statements.run([&] { r = checkedDiv(kKeratometricConstant, in.K); });
  const double acd0 = acdConstant(aConstant);
  const double acd = l >= 26 ? acd0 * 1.1087 : acd0 * l / 23.45;
  finishFramePower(result, statements, earlierPower,
                   [&] { return vergencePower(r, l, acd, in.DR); });
  result.refraction = vergenceRefraction(r, l, acd);
  return result;
}

IolFrameResult holladayFrame(LensType, double aConstant, const IolInputs& in, double earlierPower) {
  IolFrameResult result;
  if (aConstant <= 0) return result;
  result.computed = true;
  Statements statements;
  double r = 0;
  statements.run([&] { r = checkedDiv(kKeratometricConstant, in.K); });
  const double sf = surgeonFactor(aConstant);
  const double rag = r < 7 ? 7 : r;
  const double ag = std::min(0.533 * in.ALin, 13.5);
  double aAcd = 0;
  statements.run([&] { aAcd = rag + 0.56 - checkedSqrt(rag * rag - ag * ag / 4); });
  const double elp = aAcd + sf;
  const double l = in.ALin + 0.1984;
  finishFramePower(result, statements, earlierPower,
                   [&] { return vergencePower(r, l, elp, in.DR); });
  result.refraction = vergenceRefraction(r, l, elp);
  return result;
}

}  // namespace calc
