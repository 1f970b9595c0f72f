// The steps of disp_chart around its drawing: diagnostics texts, frame text, echo detection and
// reading capture.
#include "app/frm_patn.h"

// Not yet filled in.
void frmPatn::dispChartDiagnosticsStart() {}
void frmPatn::dispChartBeginFrame() {}
void frmPatn::dispChartSample(int) {}
void frmPatn::dispChartCapture() {}
void frmPatn::dispChartDiagnosticsEnd() {}
