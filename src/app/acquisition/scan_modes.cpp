// The scan-mode buttons.
#include "app/error_report.h"
#include "app/frm_patn.h"

namespace {

const QString kOwner = QStringLiteral("frmPatn");
const QString kLive = QStringLiteral("&Freeze");
const QString kContinuous = QStringLiteral("&Conteneous ON");
const QString kSingle = QStringLiteral("&Conteneous OFF");
const QString kAuto = QStringLiteral("&Auto");
const QString kAutoSave = QStringLiteral("&Auto + Save");
const QString kManual = QStringLiteral("M&anual");
const QString kImmersion = QStringLiteral("Immersion &ON");
const QString kContact = QStringLiteral("Contact &ON");

}  // namespace

// FreezeState: a freeze only changes the caption; a de-freeze reopens the link, and in continuous
// mode marks the selected reading row for measuring again.
void frmPatn::cmdFREEZEDE_Click() {
  ErrorReport report(kOwner, QStringLiteral("cmdFREEZEDE_Click"));
  report.step([&] { bScanOn = !bScanOn; });
  bool live = false;
  report.step([&] { live = cmdFREEZEDE.Caption() == kLive; });
  if (live) {
    report.step([&] { cmdFREEZEDE.setCaption(QStringLiteral("De-&Freeze")); });
    return;
  }
  report.step([&] { cmdFREEZEDE.setCaption(kLive); });
  bool single = false;
  report.step([&] { single = cmdContOnOff.Caption() == kSingle; });
  if (single) {
    report.step([&] { nMeasureRow = 0; });
    report.step([&] { bScanOn = true; });
    report.step([&] { bRun = true; });
    report.step([&] { Start_Comm(); });
    report.step([&] { readAfterDeFreeze(); });
    return;
  }
  report.step([&] { nMeasureRow = short(fgBR.Row()); });
  if (!ReadingGrid::isReadingRow(nMeasureRow)) return;
  report.step([&] { txtALX.setText(QString()); });
  report.step([&] { emptyReadings(nMeasureRow, nMeasureRow); });
  report.step([&] { showResults(); });
  report.step([&] { bScanOn = true; });
  report.step([&] { bRun = true; });
  report.step([&] { Start_Comm(); });
  report.step([&] { readAfterDeFreeze(); });
}

// A de-freeze after the scan has stopped (Stop, the tenth reading, the automatic freeze) is meant
// to measure again: the reopened link is read until the re-measure, or Stop, stops it. A running
// scan reads on as it did; a reopen that failed leaves the scan stopped.
void frmPatn::readAfterDeFreeze() {
  if (cmdStartComm.Caption() != QStringLiteral("&Start Scan") || !MSComm.PortOpen()) return;
  cmdStartComm.setCaption(QStringLiteral("&Stop Scan"));
  tmrMain.setEnabled(true);
  awaitProbeAnswer();
}

// CaptureMode: the 2.0 editions cycle through three modes, edition 1.1 through two.
void frmPatn::cmdAUTOMAN_Click() {
  ErrorReport report(kOwner, QStringLiteral("cmdAUTOMAN_Click"));
  report.step([&] {
    const QString caption = cmdAUTOMAN.Caption();
    if (m_profile.bAutoSaveMode) {
      if (caption == kAuto)
        cmdAUTOMAN.setCaption(kAutoSave);
      else if (caption == kAutoSave)
        cmdAUTOMAN.setCaption(kManual);
      else if (caption == kManual)
        cmdAUTOMAN.setCaption(kAuto);
    } else {
      cmdAUTOMAN.setCaption(caption == kAuto ? kManual : kAuto);
    }
  });
}

// ReadingMode: going to single reading drops a pending re-measure.
void frmPatn::cmdContOnOff_Click() {
  ErrorReport report(kOwner, QStringLiteral("cmdContOnOff_Click"));
  bool continuous = false;
  report.step([&] { continuous = cmdContOnOff.Caption() == kContinuous; });
  if (continuous) {
    report.step([&] { cmdContOnOff.setCaption(kSingle); });
    report.step([&] { nMeasureRow = 0; });
  } else {
    report.step([&] { cmdContOnOff.setCaption(kContinuous); });
  }
}

// ProbeMode, read only by the report.
void frmPatn::cmdIMMCONTAC_Click() {
  ErrorReport report(kOwner, QStringLiteral("cmdIMMCONTAC_Click"));
  report.step([&] {
    cmdIMMCONTAC.setCaption(cmdIMMCONTAC.Caption() == kImmersion ? kContact : kImmersion);
  });
}

// TgcState: "TGC ON" with the TGC value open to typing, "TGC OFF" with it closed.
void frmPatn::cmdTGC_Click() {
  if (cmdTGC.Caption() == QStringLiteral("TGC ON")) {
    cmdTGC.setCaption(QStringLiteral("TGC OFF"));
    txtFld[Fld::TGC].setEnabled(false);
  } else {
    cmdTGC.setCaption(QStringLiteral("TGC ON"));
    txtFld[Fld::TGC].setEnabled(true);
  }
}

void frmPatn::cmdAgeCompensation_Click() {
  cmdAgeCompensation.setCaption(cmdAgeCompensation.Caption() ==
                                        QStringLiteral("A&ge Compensation ON")
                                    ? QStringLiteral("A&ge Compensation OFF")
                                    : QStringLiteral("A&ge Compensation ON"));
}
