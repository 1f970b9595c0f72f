/*
 * Checks the conversions between an A-constant and its surgeon factor and ACD constant by their
 * written texts, not their numbers. One table takes values inside each lens type's range, another
 * values outside it, and the last test starts from a surgeon factor.
 */
#include "calc/lens_constants.h"

#include "base/runtime_error.h"

#include <gtest/gtest.h>

namespace calc {
namespace {

// The rows 100 and 130 for PcIol and 110 and 120 for AcIol are the range's ends: they still give
// texts, while 99.9 and 130.1 below give none.
TEST(LensConstants, DerivedTextsInTheGeneralFormat) {
  struct Case {
    LensType lens;
    double a;
    const char* sf;
    const char* acd;
  } cases[] = {
      {LensType::PcIol, 118, "1.22", "4.97"},   {LensType::PcIol, 118.4, "1.45", "5.2"},
      {LensType::PcIol, 100, "-8.97", "-5.54"}, {LensType::PcIol, 130, "8.02", "11.97"},
      {LensType::AcIol, 115, "-0.48", "3.21"},  {LensType::AcIol, 110, "-3.31", "0.3"},
      {LensType::AcIol, 118.4, "1.45", "5.2"},  {LensType::AcIol, 120, "2.36", "6.13"},
  };
  for (const auto& c : cases) {
    const auto t = derivedConstantTexts(c.lens, c.a);
    ASSERT_TRUE(t) << c.a;
    EXPECT_EQ(t->surgeonFactor, c.sf) << c.a;
    EXPECT_EQ(t->acdConstant, c.acd) << c.a;
  }
}

TEST(LensConstants, OutOfRangeEmptiesTheFrame) {
  struct Case {
    LensType lens;
    double a;
  } cases[] = {{LensType::PcIol, 99.9},  {LensType::PcIol, 130.1}, {LensType::PcIol, 0},
               {LensType::AcIol, 109.9}, {LensType::AcIol, 120.5}, {LensType::AcIol, 0}};
  for (const auto& c : cases) EXPECT_FALSE(derivedConstantTexts(c.lens, c.a)) << c.a;
}

// Zero gives no text, whereas a huge but finite factor must throw.
TEST(LensConstants, Const1GoesFromSurgeonFactorToAConstant) {
  EXPECT_EQ(aConstantTextOfSurgeonFactor(1.45), "118.4");
  EXPECT_FALSE(aConstantTextOfSurgeonFactor(0));
  const auto back = derivedConstantTexts(LensType::PcIol, 118.4);
  EXPECT_EQ(back->surgeonFactor, "1.45");
  EXPECT_EQ(back->acdConstant, "5.2");
  EXPECT_THROW(aConstantTextOfSurgeonFactor(1.7e308), RuntimeError);
}

}  // namespace
}  // namespace calc
