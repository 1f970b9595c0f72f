// The polled exchange: the unit is asked for one frame at a time and answers with two checksummed
// blocks. No flow of the program starts it.
#include "acquisition/avg_char_code.h"
#include "acquisition/crc16_modbus.h"
#include "acquisition/echo_detection.h"
#include "acquisition/poll_protocol.h"
#include "app/acquisition/link_error_handler.h"
#include "app/error_report.h"
#include "app/frm_patn.h"
#include "base/ansi_code_page.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <exception>

namespace {

const QString kOwner = QStringLiteral("frmPatn");
const QString kClosed = QStringLiteral("COMM Close");
constexpr int kPollTickMs = 10;
constexpr int kResponseWaitMs = 2000;
constexpr int kShortestResponse = 500;  // a wait that ends with less has nothing to read
constexpr long kSubscriptOutOfRange = 9;

// Re-arming the running poll tick in every pass of the loop leaves its count running: restarted
// in every pass, it would never tick while the loop spins faster than 10 ms.
void armPollTick(Timer& timer) {
  if (timer.Interval() != kPollTickMs) timer.setInterval(kPollTickMs);
  timer.setEnabled(true);
}

// One pass of the wait for the response. The bytes arrive without an event, so the wait looks
// again after a millisecond instead of spinning the processor.
void letEventsRunWhileWaiting() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QThread::msleep(1);
}

// The window has closed while the loop let its events run: the unload has stopped the unit,
// closed the port and ended the loop, so nothing more is read, sent or reported.
bool unloaded(const frmPatn& w) { return !w.bRun && !w.MSComm.PortOpen(); }

// One poll: open the port, send the request byte by byte, wait for the response, draw a valid
// one, close the port.
void pollOnce(frmPatn& w, LinkErrorHandler& on) {
  on.line(0, [&] { w.bPollTick = false; });
  auto request = pollRequestWithoutCrc();
  on.line(0, [&] { w.CRC_FUNCTION(kPollRequestLength - 2, request); });

  on.line(0, [&] { w.lblStatus.setCaption(kClosed); });
  QString settings;
  on.line(0, [&] { settings = w.linkSettings(); });
  on.line(0, [&] {
    if (w.MSComm.PortOpen()) w.MSComm.setPortOpen(false);
  });
  on.line(0, [&] { w.MSComm.setCommPort(w.linkPort()); });
  on.line(0, [&] { w.MSComm.setSettings(settings); });
  on.line(0, [&] { w.MSComm.setInputLen(0); });
  bool closed = false;
  on.line(0, [&] { closed = !w.MSComm.PortOpen(); });
  if (closed) {
    on.open(0, [&] { w.MSComm.setPortOpen(true); });
    on.line(0, [&] { w.lblStatus.setCaption(QStringLiteral("COMM Open")); });
    on.line(0, [&] { w.bCommStarted = true; });
  }
  if (on.ended()) return;

  for (const std::uint8_t byte : request) {
    on.line(0, [&] {
      if (w.MSComm.PortOpen()) w.MSComm.Output(QByteArray(1, static_cast<char>(byte)));
    });
    on.line(0, [&] { w.lblStatus.setCaption(QStringLiteral("COMM Send")); });
    on.line(0, [&] { w.lblStatus.setForeColor(OleColors::kBlue); });
  }
  on.line(0, [&] { w.bReadTimeout = false; });
  on.line(0, [&] {
    w.Timer1.setInterval(kResponseWaitMs);
    w.Timer1.setEnabled(true);
  });

  int buffered = 0;
  while (buffered < kPollResponseLength) {
    letEventsRunWhileWaiting();
    if (unloaded(w)) {
      on.line(0, [&] { w.Timer1.setEnabled(false); });
      return;
    }
    // A port that is gone or closed meanwhile sends nothing more: one report ends the wait.
    if (!on.line(0, [&] { buffered = w.MSComm.InBufferCount(); })) break;
    on.line(0, [&] { w.lblStatus.setCaption(QStringLiteral("COMM Read")); });
    on.line(0, [&] { w.lblStatus.setForeColor(OleColors::kGreen); });
    if (w.bReadTimeout) break;
  }

  if (buffered >= kShortestResponse) {
    on.line(0, [&] { w.Timer1.setEnabled(false); });
    on.line(0, [&] { w.bReadTimeout = false; });
    on.line(0, [&] {
      // A response the port no longer holds is none: the last one must not be drawn again.
      w.bytRx.clear();
      if (!w.MSComm.PortOpen()) return;
      const QByteArray received = w.MSComm.InputBytes();
      w.bytRx.assign(received.begin(), received.end());
    });
    on.line(0, [&] { w.bFrameOK = false; });
    on.line(0, [&] {
      if (isPollResponseLength(qsizetype(w.bytRx.size()))) w.bFrameOK = w.Parse_Response();
    });
    on.line(0, [&] {
      if (w.bFrameOK) w.dispReceivedFrame();
    });
  }
  on.line(0, [&] {
    if (w.MSComm.PortOpen()) w.MSComm.setPortOpen(false);
  });
  on.line(0, [&] { w.lblStatus.setCaption(kClosed); });
  on.line(0, [&] { w.lblStatus.setForeColor(OleColors::kRed); });
}

// Runs a statement whose failure is passed over without a report.
template <class F>
void quietly(F&& statement) {
  try {
    statement();
  } catch (const std::exception&) {
  }
}

}  // namespace

void frmPatn::Poll_Comm() {
  LinkErrorHandler on(QStringLiteral("Start_Comm"));
  on.line(0, [&] { bRun = true; });
  on.line(0, [&] { bScanOn = true; });
  while (bRun && !on.ended()) {
    // Once the poll tick is armed, the loop sleeps until an event comes (the tick at the latest).
    QCoreApplication::processEvents(Timer2.Enabled() ? QEventLoop::WaitForMoreEvents
                                                     : QEventLoop::AllEvents);
    if (!bRun) break;  // ended meanwhile (the window closed): no poll after that
    on.line(0, [&] { armPollTick(Timer2); });
    if (bPollTick && bScanOn) {
      m_receiveTail = {};  // the poll takes the port: the stream's unfinished frame goes with it
      pollOnce(*this, on);
    }
  }
}

bool frmPatn::Parse_Response() {
  PollResponse response;
  quietly([&] { response = readPollResponse(bytRx); });
  quietly([&] {
    QStringList shown;
    for (const std::uint8_t byte : response.shown) shown << QString::number(byte);
    lblPos.setCaption(shown.join(QStringLiteral("\r\n")));
  });
  quietly([&] {
    bFS = fsAfterPollResponse(bFS, response.nHeader1, isManualCapture(cmdAUTOMAN.Caption()));
  });
  quietly([&] { lblFS.setVisible(bFS); });
  quietly([&] {
    bFrameOK = response.ok();
    if (bFrameOK) std::copy(response.samples.begin(), response.samples.end(), bytScan.begin());
  });
  return bFrameOK;
}

long frmPatn::CRC_FUNCTION(short n, std::span<std::uint8_t> bytes) {
  ErrorReport report(kOwner, QStringLiteral("CRC_FUNCTION"));
  long crc = 0;
  report.step([&] {
    const auto value = n >= 0 ? appendCrc16Modbus(bytes, std::size_t(n)) : std::nullopt;
    if (!value) throw RuntimeError(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    crc = *value;
  });
  return crc;
}

void frmPatn::Timer1_Timer() {
  ErrorReport report(kOwner, QStringLiteral("Timer1_Timer"));
  report.step([&] { Timer1.setEnabled(false); });
  report.step([&] { bReadTimeout = true; });
}

void frmPatn::Timer2_Timer() {
  ErrorReport report(kOwner, QStringLiteral("Timer2_Timer"));
  report.step([&] { Timer2.setEnabled(false); });
  report.step([&] { bPollTick = true; });
}

int frmPatn::AvgCharCode(const QString& text) { return avgCharCode(toAnsi(text)); }
