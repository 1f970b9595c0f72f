/*
 * Picks a correction from fixed axial-length bands and writes it with two decimals.
 */
#include "calc/srk2_correction.h"

#include "calc/number_format.h"

namespace calc {

double srk2Correction(double al2) {
  if (al2 < 20) return 3;
  if (al2 >= 20 && al2 <= 20.99) return 2;
  if (al2 >= 21 && al2 <= 21.99) return 1;
  if (al2 >= 22 && al2 <= 24.49) return 0;
  if (al2 > 24.5) return -0.5;
  // Also reached by NaN, for which every comparison above is false.
  return 0;
}

QString srk2CorrectionText(double correction) { return textWith2Decimals(correction); }

}  // namespace calc
