// Biometry statistics, keratometry and the IOL results of the main window.
#include "app/frm_patn.h"

// Not yet filled in.
void frmPatn::CalcAvgSD() {}
void frmPatn::Calc_K() {}
