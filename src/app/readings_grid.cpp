// The readings grid: re-measure, row selection and in-place editing.
#include "app/frm_patn.h"

// Not yet filled in.
void frmPatn::fgBR_KeyDown(int&, int) {}
void frmPatn::fgBR_KeyPress(int&) {}
void frmPatn::fgBR_AfterRowColChange(int, int, int, int) {}
void frmPatn::fgBR_BeforeEdit(int, int, bool&) {}
void frmPatn::fgBR_KeyPressEdit(int, int, int&) {}
void frmPatn::fgBR_AfterEdit(int, int) {}
