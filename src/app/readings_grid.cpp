// The readings grid: re-measure, row selection and in-place editing.
#include "app/error_report.h"
#include "app/frm_patn.h"

namespace {

const QString kOwner = QStringLiteral("frmPatn");
constexpr int kKeyDelete = 46;

// Keys the cell editor takes in the distance columns. A cell whose stored text is 5 characters
// long is full; a minus sign only goes into a text without a point.
bool editKeyAccepted(const QString& storedText, int key) {
  const QString stored = storedText.trimmed();
  if (stored.size() == 5) return false;
  if (key >= '0' && key <= '9') return true;
  if (key == 8 || key == 110 || key == '.') return true;
  return key == '-' && !stored.contains(QLatin1Char('.'));
}

}  // namespace

void frmPatn::fgBR_KeyDown(int& KeyCode, int) {
  if (KeyCode != kKeyDelete) return;
  const int row = fgBR.Row();
  if (!ReadingGrid::isReadingRow(row)) return;

  txtALX.setText({});
  emptyReadings(row, row);
  nHits = 0;
  CalcAvgSD();
  nMeasureRow = short(row);
  bScanOn = true;
  bRun = true;
  cmdStartComm.setCaption(QStringLiteral("&Stop Scan"));

  // The stream resumes on the port and line settings the serial control holds (those of the
  // last Start). Before any Start it holds only its initial values, so it takes the Settings
  // panel's then. A port that cannot be opened is reported, and the scan stays stopped.
  if (MSComm.PortOpen()) return;
  ErrorReport report(kOwner, QStringLiteral("fgBR_KeyDown"));
  if (!bCommStarted) {
    report.step([&] { MSComm.setCommPort(linkPort()); });
    report.step([&] { MSComm.setSettings(linkSettings()); });
  }
  if (!report.step([&] { MSComm.setPortOpen(true); })) {
    cmdStartComm.setCaption(QStringLiteral("&Start Scan"));
    bScanOn = false;
    return;
  }
  report.step([&] { MSComm.Output(sENQ); });
  if (report.step([&] { tmrMain.setEnabled(true); })) awaitProbeAnswer();
}

void frmPatn::fgBR_KeyPress(int&) {}

void frmPatn::fgBR_AfterRowColChange(int, int, int NewRow, int) {
  ErrorReport report(kOwner, QStringLiteral("fgBR_AfterRowColChange"));
  const int row = NewRow;
  if (row == ReadingGrid::rowSD) return;
  report.step([&] { lbl[Lbl::AL].setCaption(fgBR.TextMatrix(row, ReadingGrid::colAL)); });
  report.step([&] { txtALX.setText(fgBR.TextMatrix(row, ReadingGrid::colAL)); });
  report.step([&] { CalcAvgSD(); });
  // The calculation leaves the average there; the selected reading is the one to use.
  report.step([&] { txtALX.setText(fgBR.TextMatrix(row, ReadingGrid::colAL)); });
  if (ReadingGrid::isReadingRow(row) &&
      !fgBR.TextMatrix(row, ReadingGrid::colData).trimmed().isEmpty()) {
    report.step([&] { disp_chart1(short(row)); });
  }
}

void frmPatn::fgBR_BeforeEdit(int Row, int Col, bool& Cancel) {
  ErrorReport report(kOwner, QStringLiteral("fgBR_BeforeEdit"));
  report.step([&] {
    if (Col == 0 || Row > ReadingGrid::rowLastReading) Cancel = true;
  });
}

void frmPatn::fgBR_KeyPressEdit(int Row, int Col, int& KeyAscii) {
  if (Col < 2 || Row < 1) return;
  ErrorReport report(kOwner, QStringLiteral("fgBR_KeyPressEdit"));
  bool accepted = false;
  report.step([&] { accepted = editKeyAccepted(fgBR.TextMatrix(Row, Col), KeyAscii); });
  if (!accepted) KeyAscii = 0;
}

void frmPatn::fgBR_AfterEdit(int Row, int) {
  ErrorReport report(kOwner, QStringLiteral("fgBR_AfterEdit"));
  report.step([&] { CalcAvgSD(); });
  report.step([&] { txtALX.setText(fgBR.TextMatrix(Row, ReadingGrid::colAL)); });
}

void frmPatn::emptyReadings(int firstRow, int lastRow) {
  for (int row = firstRow; row <= lastRow; ++row)
    for (int col = ReadingGrid::colACD; col <= ReadingGrid::colData; ++col)
      fgBR.setTextMatrix(row, col, QString());
  lbl[Lbl::AL].setCaption(QString());
  // The graph may show the frame of an emptied reading, stored or live: neither stays, and a
  // redraw (a zoom) finds no frame to bring back.
  bytScan.fill(0);
  drawEmptyGraph();
}
