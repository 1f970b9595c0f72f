// The window's load (also run by Refresh), Enter as Tab, the clock, the web label, the graph zoom
// and the hidden test button.
#include "app/builtin_waveforms.h"
#include "app/clock_text.h"
#include "app/error_report.h"
#include "app/frm_patn.h"
#include "app/gen_module.h"
#include "platform/forms/send_keys.h"
#include "platform/system/program_start.h"

#include <QDateTime>
#include <QFile>

namespace {
const QString kOwner = QStringLiteral("frmPatn");
constexpr OleColor kAverageRowColor = 0x0762F8;

// Blanks at either end removed; other characters (line breaks, zero bytes) stay.
QString trimBlanks(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text.at(first) == QLatin1Char(' ')) ++first;
  while (last > first && text.at(last - 1) == QLatin1Char(' ')) --last;
  return text.mid(first, last - first);
}
}  // namespace

void frmPatn::Form_Load() {
  ErrorReport report(kOwner, QStringLiteral("Form_Load"));
  const bool edition11 = m_profile.isEdition11();

  // 1. Control characters of the probe link.
  report.step([&] {
    sSOH = QChar(1);
    sSTX = QChar(2);
    sETX = QChar(3);
    sEOT = QChar(4);
    sENQ = QChar(5);
    sACK = QChar(6);
    sDC3 = QChar(19);
    sEM = QChar(25);
    sSUB = QChar(26);
    sESC = QChar(27);
    sFS = QChar(28);
    sGS = QChar(29);
    sCR = QChar(13);
    sLF = QChar(10);
  });
  // 2. Every text box of the window, hidden ones and the Settings fields included.
  report.step([&] { mClear_All(controls(), true, false, false, false, false); });
  // 3 to 5. Formula, eye type "Dense Cat", formula again (edition 1.1: once, after the eye type).
  if (!edition11) report.step([&] { cmbFld[Cmb::Formula].setListIndex(0); });
  report.step([&] { cmbFld[Cmb::EyeType].setText(QStringLiteral("Dense Cat")); });
  report.step([&] { cmbFld[Cmb::Formula].setListIndex(0); });
  // 6. Desired refraction.
  report.step([&] { txtFld[Fld::DR].setText(QStringLiteral("0.00")); });
  // 7. The lists the load fills; baud rate and parity keep their design entries.
  report.step([&] { cmbPort.Clear(); });
  report.step([&] { cmbDataBit.Clear(); });
  report.step([&] { cmbStopBit.Clear(); });
  report.step([&] {
    for (int port = 1; port <= 20; ++port) cmbPort.AddItem(QString::number(port));
  });
  report.step([&] {
    cmbDataBit.AddItem(QStringLiteral("7"));
    cmbDataBit.AddItem(QStringLiteral("8"));
  });
  report.step([&] {
    cmbStopBit.AddItem(QStringLiteral("0"));
    cmbStopBit.AddItem(QStringLiteral("1"));
  });
  // 8. Defaults.
  report.step([&] { cmbPort.setListIndex(0); });
  report.step([&] { cmbBaudRate.setText(QStringLiteral("115200")); });
  report.step([&] { cmbDataBit.setText(QStringLiteral("8")); });
  report.step([&] { cmbStopBit.setText(QStringLiteral("1")); });
  report.step([&] { cmbParity.setText(QStringLiteral("NONE")); });
  // 9. The settings file.
  readSettingsFile();
  // 10. TGC state and value.
  if (m_profile.bTgc) {
    report.step([&] { cmdTGC_Click(); });
    report.step([&] { txtFld[Fld::TGC].setText(QStringLiteral("28")); });
  }
  // 11. Lens constants derived from the A-constants.
  report.step([&] { acdconst(); });
  // 12. Readings grid: the AVG row marked, the readings emptied. Their statistics and the results
  // of the previous patient go with them (the formula selections above ran while the readings
  // were still there).
  report.step([&] {
    const int avgRow = fgBR.Rows() - 2;
    fgBR.setCellForeColor(avgRow, 0, avgRow, fgBR.Cols() - 1, kAverageRowColor);
    fgBR.setCellFontBold(avgRow, 0, avgRow, fgBR.Cols() - 1, true);
  });
  report.step([&] { emptyReadings(ReadingGrid::rowFirstReading, ReadingGrid::rowLastReading); });
  report.step([&] { showResults(); });
  // 13. The graph at its normal place, drawn empty.
  report.step([&] { Picture1.Move(45, 180, 5025, 3270); });
  report.step([&] { disp_chart(); });
  report.step([&] { FraGraph.Move(90, 3135, 5130, 3510); });
  report.step([&] { disp_chart(); });
}

void frmPatn::readSettingsFile() {
  ErrorReport report(kOwner, QStringLiteral("Form_Load"));
  QFile file(settingsFilePath());
  if (!file.exists()) return;
  // A file that exists but cannot be read is reported once; the controls keep their defaults.
  bool read = false;
  report.step([&] {
    if (!file.open(QIODevice::ReadOnly))
      throw RuntimeError(75, QStringLiteral("Path/File access error"));
    const QByteArray bytes = file.read(m_profile.settingsRecordLength());
    if (file.error() != QFileDevice::NoError)
      throw RuntimeError(57, QStringLiteral("Device I/O error"));
    udtCommSett = CommSett::decode(bytes, m_profile.settingsRecordLength());
    read = true;
  });
  file.close();
  if (!read) return;

  const CommSett& rec = udtCommSett;
  report.step([&] { cmbPort.setText(trimBlanks(rec.sPort)); });
  report.step([&] { cmbBaudRate.setText(trimBlanks(rec.sBaudRate)); });
  report.step([&] { cmbDataBit.setText(trimBlanks(rec.sDataBits)); });
  report.step([&] { cmbStopBit.setText(trimBlanks(rec.sStopBits)); });
  report.step([&] { cmbParity.setText(trimBlanks(rec.sParity)); });
  report.step([&] { txtCF.setText(trimBlanks(rec.sCalibFactor)); });
  report.step([&] { dCalibFactor = mGet_Double(txtCF.Text()); });
  report.step([&] { txtHosp_Name.setText(trimBlanks(rec.sHospName)); });
  report.step([&] { txtAddress.setText(trimBlanks(rec.sAddress)); });
  report.step([&] { txtDrName.setText(trimBlanks(rec.sDrName)); });
  if (m_profile.bSaveAConstants) {
    report.step([&] { txtFld[Fld::PcAConstant].setText(trimBlanks(rec.sAConstPC)); });
    report.step([&] { txtFld[Fld::AcAConstant].setText(trimBlanks(rec.sAConstAC)); });
  }
}

void frmPatn::Form_Activate() {}

void frmPatn::Form_KeyPress(int& KeyAscii) {
  // Enter moves on as Tab does; the focused control still gets the Enter.
  if (KeyAscii == 13) SendKeys(QStringLiteral("{TAB}"));
}

void frmPatn::cmdClear_Click() { Form_Load(); }

void frmPatn::lblWwwVantaro_Click() {
  // The desktop's opener stands in for the system's explorer; failing to start it is reported.
  ErrorReport report(kOwner, QStringLiteral("lblWwwVantaro_Click"));
  report.step([&] {
    if (!openUrl(m_profile.sWebUrl)) throw RuntimeError(53, QStringLiteral("File not found"));
  });
}

void frmPatn::Picture1_DblClick() {
  if (Picture1.Width() != 8900) {
    FraGraph.Move(80, 500, 9000, 6000);
    Picture1.Move(80, 300, 8900, 5600);
    Label11.setCaption(QStringLiteral("Double click to zoom out"));
    FraGraph.ZOrder();
  } else {
    Picture1.Move(45, 180, 5025, 3270);
    FraGraph.Move(90, 3135, 5130, 3510);
    Label11.setCaption(QStringLiteral("Double click to zoom in"));
  }
  disp_chart();
}

void frmPatn::Picture2_DblClick() {
  if (fgBR.TextMatrix(ReadingGrid::rowLastReading, ReadingGrid::colAL).trimmed().isEmpty())
    disp_chart();
}

void frmPatn::cmdCommand1_Click() {
  fgBR.setTextMatrix(1, ReadingGrid::colData, builtInWaveform(1));
  fgBR.setTextMatrix(2, ReadingGrid::colData, builtInWaveform(2));
}

void frmPatn::Timer3_Timer() {
  // The text is made once a second; the label is written only when it shows something else
  // (the calculation's reset overwrites it).
  const QDateTime now = QDateTime::currentDateTime();
  const qint64 second = now.toSecsSinceEpoch();
  if (second != m_clockSecond) {
    m_clockSecond = second;
    m_clockText = clockText(now);
  }
  if (lbl[Lbl::Clock].Caption() != m_clockText) lbl[Lbl::Clock].setCaption(m_clockText);
}
