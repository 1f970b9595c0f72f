// Lens-constant relations of the main window.
#include "app/frm_patn.h"

// Not yet filled in.
void frmPatn::acdconst() {}
void frmPatn::const1() {}
