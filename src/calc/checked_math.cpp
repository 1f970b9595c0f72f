/*
 * Turns results that would otherwise travel on as infinity or NaN into thrown RuntimeErrors, which
 * Statements::run catches and collects in order.
 */
#include "calc/checked_math.h"

#include <cmath>

namespace calc {

RuntimeError divisionByZeroError() {
  return RuntimeError(RuntimeErrors::kDivisionByZero, QStringLiteral("Division by zero"));
}

RuntimeError overflowError() {
  return RuntimeError(RuntimeErrors::kOverflow, QStringLiteral("Overflow"));
}

RuntimeError invalidProcedureCallError() {
  return RuntimeError(RuntimeErrors::kInvalidProcedureCall,
                      QStringLiteral("Invalid procedure call or argument"));
}

double checkedDiv(double a, double b) {
  // Zero is tested first because the plain quotient would not tell the two errors apart
  // afterwards; checkedValue then catches quotients that are too large.
  if (b == 0) throw a == 0 ? overflowError() : divisionByZeroError();
  return checkedValue(a / b);
}

double checkedSqrt(double x) {
  if (x < 0) throw invalidProcedureCallError();
  return std::sqrt(x);
}

double checkedValue(double x) {
  if (!std::isfinite(x)) throw overflowError();
  return x;
}

bool Statements::run(const std::function<void()>& statement) {
  try {
    statement();
    return true;
  } catch (const RuntimeError& e) {
    // Only RuntimeError is recorded; another exception type leaves run.
    m_failures.push_back(e);
    return false;
  }
}

}  // namespace calc
