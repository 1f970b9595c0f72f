// The scan-mode buttons.
#include "app/frm_patn.h"

// Not yet filled in.
void frmPatn::cmdFREEZEDE_Click() {}
void frmPatn::cmdAUTOMAN_Click() {}
void frmPatn::cmdContOnOff_Click() {}
void frmPatn::cmdIMMCONTAC_Click() {}

// TgcState: "TGC ON" with the TGC value open to typing, "TGC OFF" with it closed.
void frmPatn::cmdTGC_Click() {
  if (cmdTGC.Caption() == QStringLiteral("TGC ON")) {
    cmdTGC.setCaption(QStringLiteral("TGC OFF"));
    txtFld[20].setEnabled(false);
  } else {
    cmdTGC.setCaption(QStringLiteral("TGC ON"));
    txtFld[20].setEnabled(true);
  }
}

void frmPatn::cmdAgeCompensation_Click() {
  cmdAgeCompensation.setCaption(cmdAgeCompensation.Caption() ==
                                        QStringLiteral("A&ge Compensation ON")
                                    ? QStringLiteral("A&ge Compensation OFF")
                                    : QStringLiteral("A&ge Compensation ON"));
}
