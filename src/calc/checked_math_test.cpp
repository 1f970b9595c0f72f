/*
 * Provokes the failures of the checked functions, compares their numbers and texts, and then
 * checks that Statements records a failure and carries on.
 */
#include "calc/checked_math.h"

#include <gtest/gtest.h>

#include <limits>

namespace calc {
namespace {

// Returns 0 when nothing is thrown, which is none of the RuntimeErrors numbers, so a missing
// failure cannot pass for an expected one.
long errorNumberOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

TEST(CheckedMath, FailuresCarryTheRuntimeNumbersAndTexts) {
  EXPECT_EQ(errorNumberOf([] { checkedDiv(1, 0); }), RuntimeErrors::kDivisionByZero);
  EXPECT_EQ(errorNumberOf([] { checkedDiv(0, 0); }), RuntimeErrors::kOverflow);
  EXPECT_EQ(errorNumberOf([] { checkedSqrt(-0.01); }), RuntimeErrors::kInvalidProcedureCall);
  const double big = std::numeric_limits<double>::max();
  // The product is already infinite when it is passed in; checkedValue only detects it.
  EXPECT_EQ(errorNumberOf([&] { checkedValue(big * 2); }), RuntimeErrors::kOverflow);
  EXPECT_EQ(errorNumberOf([&] { checkedDiv(big, 0.5); }), RuntimeErrors::kOverflow);
  EXPECT_EQ(divisionByZeroError().description(), "Division by zero");
  EXPECT_EQ(overflowError().description(), "Overflow");
  EXPECT_EQ(invalidProcedureCallError().description(), "Invalid procedure call or argument");
  EXPECT_DOUBLE_EQ(checkedDiv(1, 4), 0.25);
  EXPECT_DOUBLE_EQ(checkedSqrt(0), 0);
}

TEST(CheckedMath, StatementsGoOnAfterAFailure) {
  Statements statements;
  double a = 1, b = 2;
  EXPECT_FALSE(statements.run([&] { a = checkedDiv(1, 0); }));
  EXPECT_TRUE(statements.run([&] { b = 3; }));
  // checkedDiv throws before the assignment takes place, so the variable keeps its earlier value.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  ASSERT_EQ(statements.failures().size(), 1u);
  EXPECT_EQ(statements.failures()[0].number(), RuntimeErrors::kDivisionByZero);
}

}  // namespace
}  // namespace calc
