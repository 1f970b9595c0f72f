// Steps that every IOL formula frame shares: the power statement and the frame's power text.
#pragma once

#include "calc/checked_math.h"
#include "calc/iol_formulas.h"

#include <functional>

namespace calc {

// Runs the power statement of a frame: the power keeps `earlierPower` when it fails. Then sets the
// power text and moves the frame's failures into the result.
void finishFramePower(IolFrameResult& result, Statements& statements, double earlierPower,
                      const std::function<double()>& power);

// The refraction function that fails as the program's arithmetic does.
RefractionFunction checkedRefraction(std::function<double(double)> refraction);

}  // namespace calc
