// The receive timer: probe frames cut from the serial input.
#include "app/frm_patn.h"

// Not yet filled in.
void frmPatn::tmrMain_Timer() {}
