// The SRK II axial-length correction of the A-constant (`dSrk2Corr`).
#pragma once

#include <QString>

namespace calc {

// By the 2-decimal axial length in mm: 3 below 20, 2 up to 20.99, 1 from 21 to 21.99, 0 from 22
// to 24.49, −0.5 above 24.5; 0 in the gaps between these bands (24.50 is in a gap).
double srk2Correction(double al2);

// The text of `lbl(6)`.
QString srk2CorrectionText(double correction);

}  // namespace calc
