// The scan-mode buttons.
#include "app/frm_patn.h"

// Not yet filled in.
void frmPatn::cmdFREEZEDE_Click() {}
void frmPatn::cmdAUTOMAN_Click() {}
void frmPatn::cmdContOnOff_Click() {}
void frmPatn::cmdIMMCONTAC_Click() {}
void frmPatn::cmdTGC_Click() {}
void frmPatn::cmdAgeCompensation_Click() {}
