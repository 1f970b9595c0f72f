/*
 * Completes a frame's result and wraps refraction functions in the same value check;
 * finishFramePower belongs after the frame's other statements, since it takes their collected
 * failures.
 */
#include "calc/iol_frame_steps.h"

#include "calc/number_format.h"

namespace calc {

void finishFramePower(IolFrameResult& result, Statements& statements, double earlierPower,
                      const std::function<double()>& power) {
  // Set first, so it stands when the statement below fails.
  result.power = earlierPower;
  statements.run([&] { result.power = checkedValue(power()); });
  result.powerText = textWith2Decimals(result.power);
  result.failures = statements.takeFailures();
}

RefractionFunction checkedRefraction(std::function<double(double)> refraction) {
  return [refraction = std::move(refraction)](double p) { return checkedValue(refraction(p)); };
}

}  // namespace calc
