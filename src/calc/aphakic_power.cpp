/*
 * Computes the two powers as separate statements, so a failure in one is recorded and leaves that
 * power at 0 without stopping the other. Each text is made from whatever value its power then
 * holds.
 */
#include "calc/aphakic_power.h"

#include "calc/checked_math.h"
#include "calc/number_format.h"

namespace calc {

AphakicPowers aphakicPowers(double al2, double k) {
  AphakicPowers a;
  Statements statements;
  statements.run([&] { a.spectacle = roundTo2(checkedValue(80.4 - 1.65 * al2 - 0.7 * k)); });
  a.spectacleText = textWith2Decimals(a.spectacle);
  statements.run([&] { a.contactLens = roundTo2(checkedValue(85.8 - 1.87 * al2 - 0.67 * k)); });
  a.contactLensText = textWith2Decimals(a.contactLens);
  a.failures = statements.takeFailures();
  return a;
}

}  // namespace calc
