// The A-scan graph: the live frame and a stored reading.
#include "app/frm_patn.h"

// Not yet filled in.
void frmPatn::disp_chart() {}
void frmPatn::disp_chart1(short) {}
