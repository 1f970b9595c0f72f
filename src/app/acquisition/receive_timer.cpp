// The receive timer: probe frames cut from the serial input.
#include "acquisition/frame_cutter.h"
#include "app/acquisition/link_clock.h"
#include "app/error_report.h"
#include "app/frm_patn.h"
#include "platform/forms/message_service.h"

namespace {

const QString kOwner = QStringLiteral("frmPatn");
const QString kClosed = QStringLiteral("COMM Close");
// The receive log is only a trace of the last chunks; a long scan must not grow it without end.
constexpr int kReceiveLogChars = 64 * 1024;
// The unit streams from the moment it has the start command; a line that brings nothing at all
// for this long after the start has no unit behind it that answers.
constexpr std::chrono::seconds kProbeAnswerTime{5};

// A read that fails because the port has gone away: nothing more can come from it.
bool isLostPort(long number) {
  return number == RuntimeErrors::kReadFailed || number == RuntimeErrors::kPortNotOpen;
}

}  // namespace

void frmPatn::tmrMain_Timer() {
  ErrorReport report(kOwner, QStringLiteral("tmrMain_Timer"), /*logErrors*/ true);
  const auto at = [this](long label) { return m_profile.bReceiveLineNumbers ? label : 0L; };

  bool scanning = false;
  report.line(at(20), [&] { scanning = cmdStartComm.Caption() == QStringLiteral("&Stop Scan"); });
  if (!scanning) {
    report.line(at(400), [&] {
      if (MSComm.PortOpen()) MSComm.setPortOpen(false);
    });
    report.line(at(410), [&] { tmrMain.setEnabled(false); });
    m_receiveTail = {};
    report.line(at(420), [&] { lblStatus.setCaption(kClosed); });
    report.line(at(430), [&] { lblStatus.setForeColor(OleColors::kRed); });
    report.line(at(440), [&] { txtRecieve.setText(QString()); });
    return;
  }

  QString chunk;
  bool lostPort = false;
  report.line(at(30), [&] {
    try {
      chunk = MSComm.Input();
    } catch (const RuntimeError& e) {
      lostPort = isLostPort(e.number());
      throw;
    }
  });
  if (lostPort) {
    // One report for an unplugged probe, then the link is stopped so that Start can reopen it.
    stopDeadLink();
    return;
  }
  // Looked at only after the read: bytes that came in time are in the chunk however late the
  // tick is. Once a byte has come, this costs the tick nothing but the test of the deadline.
  if (m_answerDeadline) {
    if (!chunk.isEmpty()) {
      m_answerDeadline.reset();
    } else if (linkNow() >= *m_answerDeadline) {
      reportSilentProbe();
      return;
    }
  }

  ChunkCut cut;
  report.line(at(40), [&] {
    cut = cutChunk(chunk, m_profile.bEarlyEtxCut, m_receiveTail);
    m_receiveTail = cut.tail;
  });
  if (cut.bBlank) return;
  report.line(at(50), [&] { lblStatus.setCaption(QStringLiteral("COMM Read")); });
  report.line(at(60), [&] { lblStatus.setForeColor(OleColors::kGreen); });
  report.line(at(70), [&] { bFS = false; });
  report.line(at(80), [&] {
    txtRecieve.appendText(chunk + QStringLiteral("\r\n"));
    txtRecieve.keepLast(kReceiveLogChars);
  });
  if (m_profile.bDiagnostics) {
    report.line(at(100), [&] {
      lblMsg.setCaption(QStringLiteral("Length = ") + QString::number(cut.nTrimmedLength));
    });
  }
  if (cut.bTooShort) return;  // line 120
  if (cut.bEarlyEtx) return;  // lines 130 to 150: the chunk yields no frame

  for (const ProbeFrame& frame : cut.frames) {
    if (m_profile.bDiagnostics) {
      report.line(at(210),
                  [&] { lblMsg.setCaption(lblMsg.Caption() + QStringLiteral(", ETX Found ")); });
    }
    report.line(at(230), [&] { lblFS.setVisible(false); });
    report.line(at(240), [&] {
      if (frame.bStatusZero) bFS = true;
    });
    report.line(at(260),
                [&] { std::copy(frame.samples.begin(), frame.samples.end(), bytScan.begin()); });
    report.line(at(290), [&] {
      if (bFS) lblFS.setVisible(true);
    });
    report.line(at(330), [&] { dispReceivedFrame(); });
  }
}

void frmPatn::awaitProbeAnswer() { m_answerDeadline = linkNow() + kProbeAnswerTime; }

void frmPatn::reportSilentProbe() {
  m_answerDeadline.reset();
  const short port = MSComm.CommPort();
  const QString device = MSComm.deviceName(port);
  // Stopped before the box opens: while it is open nothing reads, sends or reports, and a Start
  // or a close of the window meanwhile finds the link as Stop leaves it.
  stopDeadLink();
  MsgBox(QStringLiteral("The probe unit does not answer on port %1 (%2).\r\nCheck that it is "
                        "switched on and connected to this port, or choose its port in the "
                        "Settings.")
             .arg(port)
             .arg(device),
         MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbCritical, QStringLiteral("Hardware Failure"));
}

void frmPatn::stopDeadLink() {
  // Stop without the stop command: there is no device left to send it to, or none that answers.
  ErrorReport report(kOwner, QStringLiteral("tmrMain_Timer"), /*logErrors*/ true);
  report.step([&] { cmdStartComm.setCaption(QStringLiteral("&Start Scan")); });
  report.step([&] { bScanOn = false; });
  report.step([&] { tmrMain.setEnabled(false); });
  report.step([&] {
    if (MSComm.PortOpen()) MSComm.setPortOpen(false);
  });
  m_receiveTail = {};
  report.step([&] { lblStatus.setCaption(kClosed); });
  report.step([&] { lblStatus.setForeColor(OleColors::kRed); });
  report.step([&] { txtRecieve.setText(QString()); });
}
