// Patient, eye and lens-constant entry of the main window.
#include "app/frm_patn.h"

// Not yet filled in.
void frmPatn::cmbFld_Click(int) {}
void frmPatn::cmdEye_Click() {}
void frmPatn::cmdSex_Click() {}
void frmPatn::txtFld_GotFocus(int) {}
void frmPatn::txtFld_KeyPress(int, int&) {}
void frmPatn::txtFld_Change(int) {}
void frmPatn::txtFld_LostFocus(int) {}
void frmPatn::txtFld_Validate(int, bool&) {}
void frmPatn::txtALX_Validate(bool&) {}
