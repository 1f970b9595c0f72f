/*
 * Checks the IOL formulas against worked examples and at their edges. Most examples go through
 * iolFrame, and expectFrame compares the power text and then the refraction table built from the
 * unrounded power. The remaining tests call a formula directly or loop over the formulas to check
 * labels, skipped frames, failed statements and the choice of formula by list text. Inputs start
 * from standardEye or an empty IolInputs, and the helpers change copies, so no test shares state
 * with another.
 */
#include "calc/iol_formulas.h"
#include "calc/worked_examples_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace calc {
namespace {

// Fills every field, so the same eye can go to any formula. Both axial lengths must agree, because
// a formula reads only one of them.
IolInputs standardEye() {
  IolInputs in;
  in.K = worked::kK;
  in.ALin = worked::kAxialLength;
  in.AL2 = worked::kAxialLength;
  in.DR = 0;
  in.dSrk2Corr = 0;
  in.K1 = worked::kK;
  in.K2 = worked::kK;
  in.acdMean = worked::kAcd;
  return in;
}

// One row of the parameterised test. The power is compared as text, so its rounding to 2 decimals
// is checked too.
struct FormulaCase {
  const char* name;
  IolFormula formula;
  LensType frame;
  IolInputs in;
  const char* power;
  double centre;
  std::vector<const char*> refractions = {};           // rows 1 to 9, or none
  std::vector<std::pair<int, const char*>> rows = {};  // single rows (grid row, refraction)
};

// Takes the eye by value and returns the changed copy, so calls can be nested to change several
// fields, as the HaigisRadii case does for K1 and K2.
IolInputs with(IolInputs in, double IolInputs::*field, double value) {
  in.*field = value;
  return in;
}

// Sets both lengths, so a case holds whichever one its formula reads.
IolInputs withAxialLength(double al) {
  IolInputs in = standardEye();
  in.ALin = in.AL2 = al;
  return in;
}

// GoogleTest finds this by argument-dependent lookup and prints the case name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const FormulaCase& c, std::ostream* os) { *os << c.name; }

class IolFormulaTable : public testing::TestWithParam<FormulaCase> {};

// A computed frame's power and table: rows 1 onwards as listed, and single rows (grid row, text).
void expectFrame(const IolFrameResult& r, const char* power, double centre,
                 const std::vector<const char*>& refractions,
                 const std::vector<std::pair<int, const char*>>& rows = {}) {
  // A failed ASSERT leaves only this helper, not the calling test, so a loop over formulas and
  // frames still goes on to the next one.
  ASSERT_TRUE(r.computed);
  EXPECT_TRUE(r.failures.empty());
  EXPECT_EQ(r.powerText, power);
  const RefractionTable t = refractionTable(r.power, r.refraction);
  // Exact comparison works for the centres listed below: they are whole or half diopters, which a
  // double holds exactly.
  EXPECT_EQ(t.centre, centre);
  // Must stop here on any other size, because the loops below index the rows without a check.
  ASSERT_EQ(t.rows.size(), 9u);
  // Runs over the expected texts, not the table, so an empty list checks the power, centre and row
  // count only.
  for (std::size_t i = 0; i < refractions.size(); ++i) {
    EXPECT_EQ(t.rows[i].refractionText.value_or("none"), refractions[i]) << "row " << i + 1;
  }
  for (const auto& [row, text] : rows) {
    // Grid rows count from 1: row 5 is rows[4], the middle of the nine.
    EXPECT_EQ(t.rows[row - 1].refractionText.value_or("none"), text) << "row " << row;
  }
}

TEST_P(IolFormulaTable, PowerAndRefractions) {
  // The earlier power is 0, so a failed power would show as 0.00 besides its entry in the
  // failures.
  const FormulaCase& c = GetParam();
  expectFrame(iolFrame(c.formula, c.frame, 118.4, c.in, 0), c.power, c.centre, c.refractions,
              c.rows);
}

TEST(IolFormulas, StandardEyeInEveryFormula) {
  // Both frames get the same A-constant and eye, so one expected entry must hold for the PC-IOL
  // and the AC-IOL frame alike.
  for (const worked::StandardEyeExample& e : worked::kStandardEye) {
    SCOPED_TRACE(iolFormulaListText(e.formula).toStdString());
    for (LensType frame : {LensType::PcIol, LensType::AcIol}) {
      expectFrame(iolFrame(e.formula, frame, worked::kAConstant, standardEye(), 0), e.power,
                  e.centre, {e.refractions.begin(), e.refractions.end()});
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, IolFormulaTable,
    testing::Values(
        FormulaCase{
            "RegressionAmmetropia",
            IolFormula::Regression,
            LensType::PcIol,
            with(standardEye(), &IolInputs::DR, -1),
            "21.30",
            21.5,
            {"0.44", "0.04", "-0.36", "-0.76", "-1.16", "-1.56", "-1.96", "-2.36", "-2.76"}},
        FormulaCase{"SrkTAmmetropia",
                    IolFormula::SrkT,
                    LensType::AcIol,
                    with(standardEye(), &IolInputs::DR, -1),
                    "21.41",
                    21.5,
                    {},
                    {{5, "-1.07"}}},
        FormulaCase{"HofferQAmmetropia",
                    IolFormula::HofferQ,
                    LensType::AcIol,
                    with(standardEye(), &IolInputs::DR, -1),
                    "21.32",
                    21.5,
                    {},
                    {{5, "-1.13"}}},
        FormulaCase{"HofferQShortEye", IolFormula::HofferQ, LensType::PcIol, withAxialLength(22),
                    "25.30", 25.5},
        // Beyond 18.5 to 31 mm the lens stays where it sits at the limit; the optics do not.
        FormulaCase{"HofferQBeyondLongLimit", IolFormula::HofferQ, LensType::PcIol,
                    withAxialLength(32), "-3.71", -3.5},
        FormulaCase{"HofferQBeyondShortLimit", IolFormula::HofferQ, LensType::PcIol,
                    withAxialLength(18), "45.18", 45},
        FormulaCase{"BinkhorstIIAcFrame", IolFormula::BinkhorstII, LensType::AcIol, standardEye(),
                    "20.03", 20},
        FormulaCase{"BinkhorstIIAmmetropia",
                    IolFormula::BinkhorstII,
                    LensType::PcIol,
                    with(standardEye(), &IolInputs::DR, -1),
                    "21.46",
                    21.5,
                    {},
                    {{5, "-1.03"}}},
        FormulaCase{"BinkhorstIILongEye", IolFormula::BinkhorstII, LensType::PcIol,
                    withAxialLength(26), "11.90", 12},
        FormulaCase{"HolladayFlatLongEye", IolFormula::Holladay, LensType::PcIol,
                    with(withAxialLength(27), &IolInputs::K, 36), "19.00", 19},
        FormulaCase{"HaigisRadii", IolFormula::Haigis, LensType::PcIol,
                    with(with(standardEye(), &IolInputs::K1, 7.67), &IolInputs::K2, 7.67), "20.96",
                    21},
        FormulaCase{"HaigisAmmetropia",
                    IolFormula::Haigis,
                    LensType::AcIol,
                    with(standardEye(), &IolInputs::DR, -1),
                    "22.38",
                    22.5,
                    {},
                    {{5, "-1.09"}}},
        FormulaCase{"HaigisNoAcdReading", IolFormula::Haigis, LensType::PcIol,
                    with(standardEye(), &IolInputs::acdMean, 0), "18.67", 19}),
    [](const testing::TestParamInfo<FormulaCase>& info) { return std::string(info.param.name); });

TEST(IolFormulas, RegressionWritesEmmetropiaAndRatio) {
  const worked::StandardEyeExample& e = worked::kStandardEye[0];
  // The expected texts are taken from entry 0, so the test stops if the examples are reordered.
  ASSERT_EQ(e.formula, IolFormula::Regression);
  const auto r = regressionFrame(LensType::PcIol, worked::kAConstant, standardEye(), 0);
  EXPECT_EQ(r.emmetropiaText, e.emmetropia);
  EXPECT_EQ(r.ratioText, e.ratio);
  EXPECT_FALSE(r.a0Caption);
}

// The limit itself belongs to the lower side: at exactly 14 the ratio is 1 and the power 14 + 1 ×
// 1 = 15.
TEST(IolFormulas, RegressionRatioChangesAbove14) {
  IolInputs in;
  in.K = 40;
  in.AL2 = in.ALin = 20;
  in.DR = -1;
  const auto at14 = regressionFrame(LensType::PcIol, 100, in, 0);  // 100 − 36 − 50 = 14
  EXPECT_EQ(at14.emmetropiaText, "14.00");
  EXPECT_EQ(at14.ratioText, "1");
  EXPECT_EQ(at14.powerText, "15.00");
  // A hundredth more in the A-constant gives 14.01 and the other ratio: 14.01 + 1.25 × 1 = 15.26.
  const auto above = regressionFrame(LensType::PcIol, 100.01, in, 0);
  EXPECT_EQ(above.ratioText, "1.25");
  EXPECT_EQ(above.powerText, "15.26");
}

TEST(IolFormulas, HaigisCaptionShowsA0InTheGeneralFormat) {
  const auto r = haigisFrame(LensType::PcIol, 118.4, standardEye(), 0);
  ASSERT_TRUE(r.a0Caption);
  // 0.62467 × 118.4 − 72.434 = 1.526928; only the leading digits are compared, as the subtraction
  // can leave rounding noise in the last of the 15.
  EXPECT_TRUE(r.a0Caption->startsWith("a0 : 1.526928")) << r.a0Caption->toStdString();
  // A negative a0, about −0.59695, is shown with its sign and without rounding to 2 decimals.
  EXPECT_EQ(haigisFrame(LensType::AcIol, 115, standardEye(), 0).a0Caption,
            "a0 : " + QString::number(0.62467 * 115 - 72.434, 'g', 15));
}

TEST(IolFormulas, EveryFormulaSkipsAFrameWithoutAConstant) {
  for (IolFormula f : {IolFormula::Regression, IolFormula::SrkT, IolFormula::BinkhorstII,
                       IolFormula::Holladay, IolFormula::Haigis, IolFormula::HofferQ}) {
    for (double a : {0.0, -5.0}) {
      // The earlier power is not 0 here, so a skipped frame that still wrote it would be caught by
      // the empty power text.
      const auto r = iolFrame(f, LensType::AcIol, a, standardEye(), 20.5);
      EXPECT_FALSE(r.computed) << iolFormulaListText(f).toStdString();
      EXPECT_FALSE(r.a0Caption) << iolFormulaListText(f).toStdString();
      EXPECT_TRUE(r.powerText.isEmpty());
    }
  }
}

TEST(IolFormulas, PowerForTheDesiredRefractionGivesItBack) {
  for (IolFormula f : {IolFormula::Regression, IolFormula::SrkT, IolFormula::BinkhorstII,
                       IolFormula::Holladay, IolFormula::Haigis, IolFormula::HofferQ}) {
    for (double dr : {-3.0, -1.0, 0.0, 1.5}) {
      const auto r =
          iolFrame(f, LensType::PcIol, 118.4, with(standardEye(), &IolInputs::DR, dr), 0);
      // Uses the unrounded power; the text's 2 decimals would miss this tolerance.
      EXPECT_NEAR(r.refraction(r.power), dr, 1e-9) << iolFormulaListText(f).toStdString();
    }
  }
}

// Half the corneal width, about 7.95, exceeds the radius 6.136, so the root for the corneal height
// would be taken of a negative number, about 37.7 − 63.2.
TEST(IolFormulas, SrkTSteepCorneaOnLongEyeReportsTheRootAndGoesOnWithoutHeight) {
  IolInputs in;
  in.K = 55;  // r 6.136; corneal width about 15.9
  in.ALin = in.AL2 = 40;
  const auto r = srkTFrame(LensType::PcIol, 118.4, in, 0);
  ASSERT_EQ(r.failures.size(), 1u);
  EXPECT_EQ(r.failures[0].number(), RuntimeErrors::kInvalidProcedureCall);
  // With no corneal height: C = 0.62467 × 118.4 − 68.747 − 3.336.
  const double r0 = 337.5 / 55, lopt = 0.97971 * 40 + 0.6569, n = 1.336 * r0 - 0.3333 * lopt;
  const double c = 0.62467 * 118.4 - 68.747 - 3.336;
  // DR is 0 in this eye, so the expected power needs no spectacle vergence terms.
  const double d = 1.336 * r0 - 0.3333 * c;
  EXPECT_NEAR(r.power, 1336 * n / (d * (lopt - c)), 1e-9);
  // Hoffer Q has no corneal height and computes the same eye.
  EXPECT_TRUE(hofferQFrame(LensType::PcIol, 118.4, in, 0).failures.empty());
}

TEST(IolFormulas, FailedPowerKeepsTheEarlierPower) {
  IolInputs in = standardEye();
  in.DR = 1 / 0.012;  // the spectacle vergence's denominator 1 − 0.012 × DR is 0
  for (IolFormula f : {IolFormula::Haigis, IolFormula::HofferQ}) {
    const auto r = iolFrame(f, LensType::AcIol, 118.4, in, 20.5);
    ASSERT_TRUE(r.computed);
    ASSERT_FALSE(r.failures.empty());
    // The power statement runs last in a frame, so its failure is the last one even if earlier
    // statements failed too.
    EXPECT_EQ(r.failures.back().number(), RuntimeErrors::kDivisionByZero);
    EXPECT_EQ(r.power, 20.5);
    EXPECT_EQ(r.powerText, "20.50");
  }
}

// Text that differs only in case, or is empty, must give no formula rather than a default one. The
// Haigis flag has no say over Hoffer-Q.
TEST(IolFormulas, ListTextSelectsTheFormulaByEdition) {
  struct Case {
    const char* text;
    HofferQRule hofferQ;
    bool haigis;
    std::optional<IolFormula> formula;
  } cases[] = {
      {"REGRESSION EMM/AMMETROPIA", HofferQRule::Computes, true, IolFormula::Regression},
      {"SRK/T", HofferQRule::ComputesNothing, false, IolFormula::SrkT},
      {"Binkhorst II", HofferQRule::Computes, true, IolFormula::BinkhorstII},
      {"Holladay", HofferQRule::Computes, true, IolFormula::Holladay},
      {"Haigis", HofferQRule::Computes, true, IolFormula::Haigis},
      {"Haigis", HofferQRule::ComputesNothing, false, std::nullopt},
      {"Hoffer-Q", HofferQRule::Computes, true, IolFormula::HofferQ},
      {"Hoffer-Q", HofferQRule::ComputesNothing, true, std::nullopt},
      {"Hoffer-Q", HofferQRule::ComputesNothing, false, std::nullopt},
      {"srk/t", HofferQRule::Computes, true, std::nullopt},
      {"", HofferQRule::Computes, true, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(iolFormulaToCompute(c.text, c.hofferQ, c.haigis), c.formula) << c.text;
  }
}

}  // namespace
}  // namespace calc
