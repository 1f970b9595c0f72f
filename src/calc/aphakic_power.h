// Spectacle and contact-lens powers for an eye without a lens.
#pragma once

#include "base/runtime_error.h"

#include <QString>

#include <vector>

namespace calc {

// The aphakic powers in D, rounded to 2 decimals, with their label texts.
struct AphakicPowers {
  double spectacle = 0;                // 80.4 − 1.65 × AL − 0.7 × K
  double contactLens = 0;              // 85.8 − 1.87 × AL − 0.67 × K
  QString spectacleText;               // `lbl(1)`, then `lbl(2)`
  QString contactLensText;             // `lblFld(0)`, then `lblFld(1)`
  std::vector<RuntimeError> failures;  // a failed power stays 0
};

// From the 2-decimal axial length in mm and the mean keratometry in D.
AphakicPowers aphakicPowers(double al2, double k);

}  // namespace calc
