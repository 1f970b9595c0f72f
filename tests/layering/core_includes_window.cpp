// The calculation core may not see the main window.
#include "app/frm_patn.h"
#include "calc/number_format.h"
