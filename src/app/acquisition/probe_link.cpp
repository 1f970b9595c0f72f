// The probe link: start, stop and the window close.
#include "app/acquisition/link_error_handler.h"
#include "app/frm_patn.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// Opens and closes the serial link to the probe and keeps the window's scan state in step with it.
// The start button's caption decides the direction: cmdStartComm_Click compares it with
// kStartCaption and runs startScan or stopScan, which set the opposite caption as their first
// step. Start_Comm opens the port and sends ENQ without resetting the examination, and stopLink
// stops whatever the caption says. Steps run through a LinkErrorHandler with a label, so an
// ordinary failure is reported under that label and the next step still runs.
const QString kStartCaption = QStringLiteral("&Start Scan");
const QString kStopCaption = QStringLiteral("&Stop Scan");
const QString kClosed = QStringLiteral("COMM Close");

// The port number of the Settings list as a 16-bit integer, converted as the runtime converts.
short portNumber(const QString& text) {
  // Empty text or a word ends in error 13; blanks around a number do no harm.
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok) throw RuntimeError(13, QStringLiteral("Type mismatch"));
  const double rounded = std::nearbyint(value);  // halves to the even neighbour
  // The range is tested after rounding: 32767.4 becomes 32767 and passes, while 32767.5 becomes
  // 32768 and overflows. In the same way 2.5 gives port 2 and 3.5 gives port 4.
  if (rounded < -32768 || rounded > 32767)
    throw RuntimeError(RuntimeErrors::kOverflow, QStringLiteral("Overflow"));
  return static_cast<short>(rounded);
}

void setStatus(frmPatn& w, const QString& text) { w.lblStatus.setCaption(text); }

// Start, line by line.
void startScan(frmPatn& w, LinkErrorHandler& on) {
  on.line(30, [&] { w.cmdStartComm.setCaption(kStopCaption); });
  on.line(40, [&] { w.bFS = false; });
  on.line(50, [&] { w.nReading = 0; });
  bool single = false;
  on.line(60, [&] { single = w.cmdContOnOff.Caption() == QStringLiteral("&Conteneous OFF"); });
  if (single) {
    // Single reading keeps the readings, the tables and the graph.
    on.line(70, [&] { w.nMeasureRow = 0; });
  } else {
    on.line(90, [&] { w.nMeasureRow = 0; });
    on.line(120,
            [&] { w.emptyReadings(ReadingGrid::rowFirstReading, ReadingGrid::rowLastReading); });
    on.line(190, [&] { w.txtALX.setText(QString()); });
    for (int grid = 0; grid < 2; ++grid) {
      const long label = grid == 0 ? 220 : 280;
      for (int row = 1; row < w.fgIOL1[grid].Rows(); ++row)
        for (int col = IolGrid::colIOL; col <= IolGrid::colREF; ++col)
          on.line(label, [&] { w.fgIOL1[grid].setTextMatrix(row, col, QString()); });
    }
    on.line(320, [&] { w.Picture1.Cls(); });
    on.line(330, [&] { w.Picture2.Cls(); });
    // Before the port is opened, so that a start that fails leaves no result of the values gone.
    on.line(340, [&] { w.showResults(); });
  }
  on.line(350, [&] { w.nHits = 0; });
  on.line(360, [&] { w.cmdFREEZEDE.setCaption(QStringLiteral("&De-Freeze")); });
  on.line(380, [&] { w.bRun = true; });
  on.line(390, [&] { w.bScanOn = true; });
  on.line(400, [&] { setStatus(w, kClosed); });
  on.line(410, [&] { w.lblStatus.setForeColor(OleColors::kRed); });
  QString settings;
  on.line(420, [&] { settings = w.linkSettings(); });
  on.line(460, [&] {
    if (w.MSComm.PortOpen()) w.MSComm.setPortOpen(false);
  });
  on.line(470, [&] { w.MSComm.setCommPort(w.linkPort()); });
  on.line(480, [&] {
    w.MSComm.setSettings(settings);
    w.MSComm.setHandshaking(0);
  });
  bool closed = false;
  on.line(500, [&] { closed = !w.MSComm.PortOpen(); });
  if (closed) {
    on.open(510, [&] {
      w.MSComm.setPortOpen(true);
      w.tmrMain.setEnabled(true);
    });
    on.line(520, [&] { setStatus(w, QStringLiteral("COMM Open")); });
    on.line(530, [&] { w.lblStatus.setForeColor(OleColors::kWhite); });
    on.line(540, [&] { w.bCommStarted = true; });
    on.line(550, [&] {
      if (w.MSComm.PortOpen()) w.MSComm.Output(w.sENQ);
    });
    on.line(560, [&] { setStatus(w, QStringLiteral("COMM Send")); });
    on.line(570, [&] { w.lblStatus.setForeColor(OleColors::kBlue); });
  }
  on.line(680, [&] { w.txtRecieve.setText(QString()); });
}

// Stop, line by line. EOT goes out whether or not the port is open.
void stopScan(frmPatn& w, LinkErrorHandler& on) {
  on.line(600, [&] { w.cmdStartComm.setCaption(kStartCaption); });
  on.line(610, [&] { w.bScanOn = false; });
  // EOT must go out before label 640 closes the port. On a closed port this step is reported and
  // the steps below still complete the stop.
  on.line(620, [&] { w.MSComm.Output(w.sEOT); });
  on.line(630, [&] { w.tmrMain.setEnabled(false); });
  on.line(640, [&] {
    if (w.MSComm.PortOpen()) w.MSComm.setPortOpen(false);
  });
  on.line(650, [&] { setStatus(w, kClosed); });
  on.line(660, [&] { w.lblStatus.setForeColor(OleColors::kRed); });
  on.line(680, [&] { w.txtRecieve.setText(QString()); });
}

}  // namespace

// Parity gives just its first letter: 9600, EVEN, 7 and 1 become "9600,E,7,1".
QString frmPatn::linkSettings() const {
  return cmbBaudRate.Text() + QLatin1Char(',') + cmbParity.Text().left(1) + QLatin1Char(',') +
         cmbDataBit.Text() + QLatin1Char(',') + cmbStopBit.Text();
}

short frmPatn::linkPort() const { return portNumber(cmbPort.Text()); }

void frmPatn::cmdStartComm_Click() {
  LinkErrorHandler on(QStringLiteral("cmdStart_Comm"));
  bool start = false;
  on.line(20, [&] { start = cmdStartComm.Caption() == kStartCaption; });
  // What an earlier stream left unfinished is no part of what comes next.
  m_receiveTail = {};
  if (start) {
    startScan(*this, on);
    if (tmrMain.Enabled()) awaitProbeAnswer();
  } else {
    stopScan(*this, on);
  }
}

void frmPatn::stopLink() {
  LinkErrorHandler on(QStringLiteral("cmdStart_Comm"));
  m_receiveTail = {};
  stopScan(*this, on);
}

// Unlike startScan, this leaves the counts, the tables, the button caption and tmrMain alone. All
// its steps carry label 0, so a report names Start_Comm but not the step.
void frmPatn::Start_Comm() {
  LinkErrorHandler on(QStringLiteral("Start_Comm"));
  m_receiveTail = {};  // the port is opened anew
  on.line(0, [&] { bRun = true; });
  on.line(0, [&] { bScanOn = true; });
  on.line(0, [&] { setStatus(*this, kClosed); });
  QString settings;
  on.line(0, [&] { settings = linkSettings(); });
  on.line(0, [&] {
    if (MSComm.PortOpen()) MSComm.setPortOpen(false);
  });
  on.line(0, [&] { MSComm.setCommPort(linkPort()); });
  on.line(0, [&] { MSComm.setSettings(settings); });
  on.line(0, [&] { MSComm.setInputLen(0); });
  bool closed = false;
  on.line(0, [&] { closed = !MSComm.PortOpen(); });
  // A port that is still open gets no second open and no ENQ, and the status stays at closed.
  if (!closed) return;
  on.open(0, [&] { MSComm.setPortOpen(true); });
  on.line(0, [&] { setStatus(*this, QStringLiteral("COMM Open")); });
  on.line(0, [&] { bCommStarted = true; });
  on.line(0, [&] {
    if (MSComm.PortOpen()) MSComm.Output(sENQ);
  });
  on.line(0, [&] { setStatus(*this, QStringLiteral("COMM Send")); });
  on.line(0, [&] { lblStatus.setForeColor(OleColors::kBlue); });
}

void frmPatn::Form_Unload() {
  // No failure handling: an error reaches the caller, and the program ends all the same.
  struct EndProgram {
    ~EndProgram() { QCoreApplication::quit(); }
  } end;
  bRun = false;  // a running poll loop ends with the window
  if (MSComm.PortOpen()) {
    MSComm.Output(sEOT);
    MSComm.setPortOpen(false);
    tmrMain.setEnabled(false);
  }
}
