// Patient, eye and lens-constant entry of the main window.
#include "app/error_report.h"
#include "app/eye_velocities.h"
#include "app/frm_patn.h"
#include "app/gen_module.h"
#include "calc/number_format.h"
#include "platform/forms/message_service.h"
#include "platform/forms/send_keys.h"

namespace {

const QString kOwner = QStringLiteral("frmPatn");
const QString kStartScan = QStringLiteral("&Start Scan");
const QString kEmmetropia = QStringLiteral("Emmetropia IOL :");
const QString kAmmetropia = QStringLiteral("Ammetropia IOL :");

bool isPcConstant(int index) { return index >= Fld::PcAConstant && index <= Fld::PcSurgeonFactor; }
bool isAcConstant(int index) { return index >= Fld::AcSurgeonFactor && index <= Fld::AcAConstant; }

}  // namespace

void frmPatn::cmbFld_Click(int Index) {
  ErrorReport report(kOwner, QStringLiteral("cmbFld_Click"));
  if (Index == Cmb::EyeType) {
    for (int i = Fld::VitreousVelocity; i <= Fld::AverageVelocity; ++i)
      report.step([&] { txtFld[i].setEnabled(false); });
    EyeVelocities velocities;
    report.step([&] { velocities = eyeVelocities(cmbFld[Cmb::EyeType].Text()); });
    report.step([&] { txtFld[Fld::VitreousVelocity].setText(velocities.vitreous); });
    report.step([&] { txtFld[Fld::LensVelocity].setText(velocities.lens); });
    report.step([&] { txtFld[Fld::AverageVelocity].setText(velocities.average); });
    if (velocities.typedByOperator) {
      for (int i = Fld::VitreousVelocity; i <= Fld::AverageVelocity; ++i)
        report.step([&] { txtFld[i].setEnabled(true); });
    }
  } else if (Index == Cmb::Formula) {
    if (m_profile.bHaigis) {
      for (int lens = 0; lens < 2; ++lens) {
        report.step([&] { lblA0[lens].setVisible(false); });
        report.step([&] { lblA1[lens].setVisible(false); });
        report.step([&] { lblA2[lens].setVisible(false); });
      }
    }
    report.step([&] { CalcAvgSD(); });
  }
}

void frmPatn::cmdEye_Click() {
  ErrorReport report(kOwner, QStringLiteral("cmdEye_Click"));
  int answer = MsgBoxResult::vbOK;
  report.step([&] {
    answer = MsgBox(
        QStringLiteral(
            "Please Generate Report Before Going to Next Eye or  Else Ignore,Data will be lost"),
        MsgBoxStyle::vbOKCancel, m_profile.sAppTitle);
  });
  if (answer == MsgBoxResult::vbCancel) return;

  report.step([&] {
    cmdEye.setCaption(cmdEye.Caption() == QLatin1String("&Right(OD)")
                          ? QStringLiteral("&Left(OS)")
                          : QStringLiteral("&Right(OD)"));
  });
  for (int i : {Fld::K1, Fld::K2, Fld::DR, Fld::PcAConstant, Fld::PcAcdConstant,
                Fld::PcSurgeonFactor, Fld::AcSurgeonFactor, Fld::AcAcdConstant, Fld::AcAConstant})
    report.step([&] { txtFld[i].setText({}); });
  report.step([&] { txtALX.setText(QStringLiteral("0.00")); });
  report.step([&] { cmbFld[Cmb::EyeType].setText(QStringLiteral("Dense Cat")); });
  // The readings go before the formula selection recalculates, so that neither the box nor the
  // AVG and SD rows nor any result keeps a value of the other eye. Their frames go too: a row
  // selected or a zoom must not bring back the other eye's A-scan.
  report.step([&] { emptyReadings(ReadingGrid::rowFirstReading, ReadingGrid::rowLastReading); });
  report.step([&] { cmbFld[Cmb::Formula].setText(QStringLiteral("REGRESSION EMM/AMMETROPIA")); });
  report.step([&] { fgIOL1[IolGrid::pcIol].setText({}); });
  report.step([&] { fgIOL1[IolGrid::acIol].setText({}); });
}

void frmPatn::cmdSex_Click() {
  ErrorReport report(kOwner, QStringLiteral("cmdSex_Click"));
  report.step([&] {
    cmdSex.setCaption(cmdSex.Caption() == QLatin1String("Ma&le") ? QStringLiteral("Fema&le")
                                                                 : QStringLiteral("Ma&le"));
  });
}

void frmPatn::txtFld_GotFocus(int) {
  ErrorReport report(kOwner, QStringLiteral("txtFld_GotFocus"));
  // Selects the whole text, so that typing replaces it.
  report.step([] { SendKeys(QStringLiteral("{HOME}+{END}")); });
}

void frmPatn::txtFld_KeyPress(int Index, int& KeyAscii) {
  ErrorReport report(kOwner, QStringLiteral("txtFld_KeyPress"));
  if (Index == Fld::K1 || Index == Fld::K2) {
    report.step([&] { KeyAscii = mValidateNo(txtFld[Index], KeyAscii, true, 2); });
  }
  // The "E" marker follows the lens constant being typed, one per lens frame.
  if (isPcConstant(Index) || isAcConstant(Index)) {
    const int first = isPcConstant(Index) ? 0 : 3;
    Label& marker = Label10[Index - Fld::PcAConstant];
    bool hidden = false;
    report.step([&] { hidden = !marker.Visible(); });
    if (hidden) {
      for (int i = first; i < first + 3; ++i) report.step([&] { Label10[i].setVisible(false); });
      report.step([&] { marker.setVisible(true); });
    }
  }
}

// Only the operator's own change of K1 or K2 stops a running scan: the load emptying the fields
// and the calculation's 2-decimal rewrite are no reason to end the measurement. K or an
// A-constant that the operator empties takes its results at once, not only when the field is
// left.
void frmPatn::txtFld_Change(int Index) {
  const bool k = Index == Fld::K1 || Index == Fld::K2;
  if (!k && Index != Fld::PcAConstant && Index != Fld::AcAConstant) return;
  if (!txtFld[Index].isTypedChange()) return;
  if (k && m_profile.bKStopsScan && cmdStartComm.Caption() != kStartScan) cmdStartComm_Click();
  if (txtFld[Index].Text().trimmed().isEmpty()) showResults();
}

void frmPatn::txtFld_LostFocus(int) {}

void frmPatn::txtFld_Validate(int Index, bool&) {
  ErrorReport report(kOwner, QStringLiteral("txtFld_Validate"));
  if (Index == Fld::DR) {
    double v = 0;
    report.step([&] { v = mGet_Double(txtFld[Fld::DR].Text()); });
    QString caption = kEmmetropia;
    if (v != 0 && v >= -9.99 && v <= 9.99) {
      caption = kAmmetropia;
    } else if (v < -9.99 || v > 9.99) {
      report.step([&] { txtFld[Fld::DR].setText(QStringLiteral("0")); });
    }
    report.step([&] { lblName[LblName::PcPowerCaption].setCaption(caption); });
    report.step([&] { lblName[LblName::AcPowerCaption].setCaption(caption); });
    report.step([&] {
      txtFld[Fld::DR].setText(calc::textWith2Decimals(mGet_Double(txtFld[Fld::DR].Text())));
    });
  }
  if (Index == Fld::PcAConstant || Index == Fld::PcAcdConstant || Index == Fld::AcAcdConstant ||
      Index == Fld::AcAConstant) {
    report.step([&] { acdconst(); });
  }
  report.step([&] { CalcAvgSD(); });
}

void frmPatn::txtALX_Validate(bool&) { CalcAvgSD(); }

// The box emptied by the operator takes the results with it at once; the box itself is left as
// typed until it is left.
void frmPatn::txtALX_Change() {
  if (txtALX.isTypedChange() && txtALX.Text().trimmed().isEmpty()) showResults();
}
