// The Settings panel: open, cancel, and Save into CommSett.Dat.
#include "app/error_report.h"
#include "app/frm_patn.h"
#include "app/gen_module.h"
#include "platform/forms/message_service.h"
#include "platform/forms/whole_file_save.h"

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

// Writes the record, then what the old file holds after it, a piece at a time.
bool writeKeepingTail(WholeFileSave& file, const QByteArray& record, QFile& old) {
  if (!file.write(record)) return false;
  if (!old.isOpen()) return true;
  if (!old.seek(record.size())) return false;
  constexpr qint64 kPiece = qint64{64} * 1024;
  while (!old.atEnd()) {
    const QByteArray piece = old.read(kPiece);
    if (piece.isEmpty() || !file.write(piece)) return false;
  }
  return old.error() == QFileDevice::NoError;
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

  // Record 1 is written over the first bytes of the file and the rest of a longer file is kept.
  // The new file is written beside the old one and takes its place only once it is whole, so a
  // Save that cannot finish (a full disk) leaves the old file, or none, as it was.
  const int recordLength = m_profile.settingsRecordLength();
  WholeFileSave file(settingsFilePath());
  QFile old(settingsFilePath());
  std::optional<QByteArray> existing;
  report.step([&] {
    if (!file.open() || (old.exists() && !old.open(QIODevice::ReadOnly)))
      throw RuntimeError(75, QStringLiteral("Path/File access error"));
    existing = old.isOpen() ? old.read(recordLength) : QByteArray();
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
    if (!writeKeepingTail(file, bytes, old) || !file.commit())
      throw RuntimeError(61, QStringLiteral("Disk full"));
  });
  old.close();

  report.step([&] { FraCommunicationSettings.setEnabled(false); });
  report.step([&] { FraCommunicationSettings.setVisible(false); });
  report.step([&] { fraMain.setEnabled(true); });
  report.step([&] { dCalibFactor = mGet_Double(txtCF.Text()); });
}
