// The steps of disp_chart around its drawing: diagnostics texts, frame text, echo detection and
// reading capture.
#include "acquisition/reading_capture.h"
#include "acquisition/reading_values.h"
#include "app/error_report.h"
#include "app/frm_patn.h"
#include "app/gen_module.h"
#include "platform/forms/message_service.h"

#include <QDateTime>

#include <utility>

namespace {

const QString kOwner = QStringLiteral("frmPatn");

// The local time as "HH:MM:SS". Every frame asks twice; the local time is looked up only when
// the second has changed, which also catches a change of the clock's offset.
QString timeNow() {
  static qint64 second = -1;
  static QString text;
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  if (now != second) {
    second = now;
    text = QDateTime::fromSecsSinceEpoch(now).toString(QStringLiteral("HH:mm:ss"));
  }
  return text;
}

}  // namespace

void frmPatn::dispReceivedFrame() {
  m_bReceivedFrame = true;
  disp_chart();
  m_bReceivedFrame = false;
}

void frmPatn::dispChartDiagnosticsStart() {
  if (!m_profile.bDiagnostics) return;
  lblMsg.setCaption(lblMsg.Caption() + QStringLiteral(", Started @ : ") + timeNow());
}

void frmPatn::dispChartBeginFrame() {
  m_echoSearch.emplace(cmbFld[Cmb::EyeType].Text(), isManualCapture(cmdAUTOMAN.Caption()), bFS);
  m_dMmPerSample = mmPerSample(mGet_Double(txtFld[Fld::AverageVelocity].Text()));
}

void frmPatn::dispChartSample(int i) {
  if (m_echoSearch) m_echoSearch->sample(i, bytScan.data());
}

void frmPatn::dispChartCapture() {
  ErrorReport report(kOwner, QStringLiteral("disp_chart"));
  CaptureInputs in;
  in.bRedraw = !std::exchange(m_bReceivedFrame, false);
  report.step([&] {
    in.bLinkClosed = isLinkClosed(lblStatus.Caption());
    in.bSingleReading = cmdContOnOff.Caption() == QStringLiteral("&Conteneous OFF");
    in.bManualCapture = isManualCapture(cmdAUTOMAN.Caption());
    if (m_echoSearch) {
      in.nEcho = m_echoSearch->nEcho();
      in.nEchoPos = m_echoSearch->nEchoPos();
    }
    in.sEyeType = cmbFld[Cmb::EyeType].Text();
    in.dMmPerSample = m_dMmPerSample;
    in.dCalibFactor = dCalibFactor;
    in.counters = {nReading, nMeasureRow, nHits, bFS};
  });
  const CapturePlan plan = planCapture(in);

  for (const CaptureAction& action : plan.actions) {
    // Counters move relative to what they hold now, so a stop in between is honoured.
    if (applyCounterAction(action, nReading, nMeasureRow, nHits, bFS)) continue;
    switch (action.kind) {
      case CaptureAction::CopyAlToAlx:
        report.step([&] { txtALX.setText(fgBR.TextMatrix(fgBR.Row(), ReadingGrid::colAL)); });
        break;
      case CaptureAction::WriteData:
        // The frame text of the sample loop, made only for a frame that becomes a reading: the
        // frame does not change while it is drawn.
        report.step([&] {
          fgBR.setTextMatrix(action.nRow, ReadingGrid::colData, waveCsv(bytScan.data()));
        });
        break;
      case CaptureAction::Beep:
        for (int n = 0; n < action.nBeeps; ++n) report.step([] { Beep(); });
        break;
      case CaptureAction::WriteCells: {
        const QString* cells[4] = {&action.cells.sAcd, &action.cells.sLt, &action.cells.sVit,
                                   &action.cells.sAl};
        for (int col = ReadingGrid::colACD; col <= ReadingGrid::colAL; ++col)
          report.step(
              [&] { fgBR.setTextMatrix(action.nRow, col, *cells[col - ReadingGrid::colACD]); });
        break;
      }
      case CaptureAction::StopScan:
        report.step([&] { stopLink(); });
        break;
      case CaptureAction::Freeze:
        report.step([&] { cmdFREEZEDE.setCaption(QString::fromLatin1(kAutoFreezeCaption)); });
        // The freeze also ends a running poll loop (Poll_Comm).
        report.step([&] { bRun = false; });
        report.step([&] { bScanOn = false; });
        break;
      case CaptureAction::CalcAvgSD:
        report.step([&] { CalcAvgSD(); });
        break;
      default:
        break;
    }
  }
}

void frmPatn::dispChartDiagnosticsEnd() {
  if (!m_profile.bDiagnostics) return;
  lblMsg.setCaption(lblMsg.Caption() + QStringLiteral(", Ended @ : ") + timeNow());
}
