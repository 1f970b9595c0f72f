// Error texts and raised numbers of the library classes.
#include "lib/mod_error_handling.h"

#include <gtest/gtest.h>

#include "base/runtime_error.h"

namespace {

// Checks the fallback text over the whole range of codes, and then the number, source and
// description of the error that RaiseError throws. The empty text table gives each code the same
// description, so only number and source tell errors apart.
TEST(GetErrorText, FallsBackForEveryCodeAsNoTextShips) {
  for (qint32 code : {9999, 0, -1, -2147483647 - 1, 65536, 2147483647}) {
    EXPECT_EQ(modErrorHandling::GetErrorText(code), "An unknown error has occurred!") << code;
  }
}

TEST(RaiseError, RaisesCodePlusTheInterfaceErrorBase) {
  struct Case {
    qint32 code;
    qint32 number;
  };
  // For the largest code, 0x7FFFFFFF + 0x80040000 = 0x10003FFFF, and dropping the carry leaves
  // 0x3FFFF = 262143.
  const Case cases[] = {
      {9999, -2147211505},   // 0x8004270F
      {0, -2147221504},      // 0x80040000
      {1, -2147221503},      // 0x80040001
      {2147483647, 262143},  // wraps around instead of overflowing
      {-1, static_cast<qint32>(0x8003FFFFu)},
  };
  for (const Case& c : cases) {
    try {
      modErrorHandling::RaiseError(c.code, QStringLiteral("PatnMast:nAge Property Get"));
      ADD_FAILURE() << "no error for " << c.code;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), c.number) << c.code;
      EXPECT_EQ(e.source(), "PatnMast:nAge Property Get");
      EXPECT_EQ(e.description(), "An unknown error has occurred!");
    }
  }
}

}  // namespace
