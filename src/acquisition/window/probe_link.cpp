// The probe link: start, stop and the window close.
#include "app/frm_patn.h"

// Not yet filled in.
void frmPatn::cmdStartComm_Click() {}
void frmPatn::Start_Comm() {}
void frmPatn::Form_Unload() {}
