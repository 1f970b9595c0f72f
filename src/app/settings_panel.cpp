// The Settings panel: open, cancel, and Save into CommSett.Dat.
#include "app/error_report.h"
#include "app/frm_patn.h"
#include "app/gen_module.h"
#include "platform/forms/message_service.h"

#include <QFile>

#include <optional>

namespace {
const QString kOwner = QStringLiteral("frmPatn");
constexpr double kCalibLimit = 3.0;

// Line breaks of a multi-line text as CR LF, however the box joined them.
QString withCrLf(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return text;
}
}  // namespace

void frmPatn::cmdSettings_Click() {
  ErrorReport report(kOwner, QStringLiteral("cmdSettings_Click"));
  report.step([&] { FraCommunicationSettings.setEnabled(true); });
  report.step([&] { FraCommunicationSettings.setVisible(true); });
  report.step([&] { FraCommunicationSettings.ZOrder(); });
  report.step([&] { fraMain.setEnabled(false); });
  report.step([&] { cmbPort.SetFocus(); });
}

void frmPatn::cmdCancel_Click() {
  ErrorReport report(kOwner, QStringLiteral("cmdCancel_Click"));
  report.step([&] { FraCommunicationSettings.setEnabled(false); });
  report.step([&] { FraCommunicationSettings.setVisible(false); });
  report.step([&] { fraMain.setEnabled(true); });
}

void frmPatn::cmdSave_Click() {
  ErrorReport report(kOwner, QStringLiteral("cmdSave_Click"));
  double cf = 0;
  report.step([&] { cf = mGet_Double(txtCF.Text()); });
  if (cf < -kCalibLimit || cf > kCalibLimit) {
    report.step([&] {
      MsgBox(QStringLiteral("Enter valid Caliberation Range (-3.00 to +3.00)  "),
             MsgBoxStyle::vbOKOnly, appTitle());
    });
    report.step([&] { txtCF.setText(QStringLiteral("0.00")); });
    report.step([&] {
      if (FraCommunicationSettings.Visible()) txtCF.SetFocus();
    });
    return;
  }

  // Record access: the file is opened (created when missing) and record 1 is written over its
  // first bytes; the file is not truncated, so nothing after the record is lost.
  const int recordLength = m_profile.settingsRecordLength();
  QFile file(settingsFilePath());
  std::optional<QByteArray> existing;
  report.step([&] {
    if (!file.open(QIODevice::ReadWrite))
      throw RuntimeError(75, QStringLiteral("Path/File access error"));
    existing = file.read(recordLength);
  });
  report.step([&] {
    udtCommSett.sPort = cmbPort.Text();
    udtCommSett.sBaudRate = cmbBaudRate.Text();
    udtCommSett.sDataBits = cmbDataBit.Text();
    udtCommSett.sStopBits = cmbStopBit.Text();
    udtCommSett.sParity = cmbParity.Text();
    udtCommSett.sCalibFactor = calibFactorText(cf);
    udtCommSett.sHospName = txtHosp_Name.Text();
    udtCommSett.sAddress = withCrLf(txtAddress.Text());
    udtCommSett.sDrName = txtDrName.Text();
    if (m_profile.bSaveAConstants) {
      udtCommSett.sAConstPC = txtFld[Fld::PcAConstant].Text();
      udtCommSett.sAConstAC = txtFld[Fld::AcAConstant].Text();
    }
  });
  report.step([&] {
    if (!existing) throw RuntimeError(52, QStringLiteral("Bad file name or number"));
    const QByteArray bytes = CommSett::encode(udtCommSett, *existing, recordLength);
    if (!file.seek(0) || file.write(bytes) != bytes.size() || !file.flush())
      throw RuntimeError(61, QStringLiteral("Disk full"));
  });
  file.close();

  report.step([&] { FraCommunicationSettings.setEnabled(false); });
  report.step([&] { FraCommunicationSettings.setVisible(false); });
  report.step([&] { fraMain.setEnabled(true); });
  report.step([&] { dCalibFactor = mGet_Double(txtCF.Text()); });
}
