// Arithmetic that fails as the program's runtime does: division by zero, overflow, bad arguments.
#pragma once

#include "base/runtime_error.h"

#include <QString>

#include <functional>
#include <vector>

namespace calc {

RuntimeError divisionByZeroError();
RuntimeError overflowError();
RuntimeError invalidProcedureCallError();

// a / b; b = 0 fails with "Division by zero", or with "Overflow" when a is 0 too.
double checkedDiv(double a, double b);

// The square root; a negative argument fails with "Invalid procedure call or argument".
double checkedSqrt(double x);

// x itself; an infinite or undefined result of a computation fails with "Overflow".
double checkedValue(double x);

// Runs the statements of one computation; a failing statement is recorded and the next one runs.
class Statements {
 public:
  // Runs one statement; whatever it did not assign keeps its earlier value.
  bool run(const std::function<void()>& statement);

  const std::vector<RuntimeError>& failures() const { return m_failures; }
  std::vector<RuntimeError> takeFailures() { return std::move(m_failures); }

 private:
  std::vector<RuntimeError> m_failures;
};

}  // namespace calc
