// Biometry statistics, keratometry and the IOL results of the main window.
#include "app/error_report.h"
#include "app/frm_patn.h"
#include "app/gen_module.h"
#include "calc/aphakic_power.h"
#include "calc/iol_formulas.h"
#include "calc/keratometry.h"
#include "calc/lens_constants.h"
#include "calc/number_format.h"
#include "calc/reading_statistics.h"
#include "calc/refraction_table.h"
#include "calc/srk2_correction.h"
#include "platform/forms/handler_end.h"

#include <QPointer>

#include <iterator>
#include <optional>

namespace {

QString resetText() { return QStringLiteral("00.00"); }

// The values of the reading cells (rows 1 to 10) of one readings column.
calc::ReadingValues readingValues(const FlexGrid& grid, int col) {
  calc::ReadingValues values{};
  for (int i = 0; i < ReadingGrid::readingCount; ++i)
    values[i] = mGet_Double(grid.TextMatrix(ReadingGrid::rowFirstReading + i, col));
  return values;
}

// The labels and result grid that one lens frame writes.
struct LensFrameOutputs {
  calc::LensType lens;
  TextBox& aConstant;
  Label& a0;
  Label& emmetropia;
  Label& ratio;
  Label& power;
  FlexGrid& grid;
};

// Writes one frame's result in the order the window shows it; returns the frame's power, which
// a later frame keeps when its own power fails. A frame that shows no a0 of this calculation
// shows the design caption, not the constant of an earlier one.
double showLensFrame(ErrorReport& report, calc::IolFormula formula, const LensFrameOutputs& out,
                     const calc::IolInputs& in, double earlierPower) {
  calc::IolFrameResult r;
  if (!report.step([&] {
        r = calc::iolFrame(formula, out.lens, mGet_Double(out.aConstant.Text()), in, earlierPower);
      }) ||
      !r.computed) {
    if (formula == calc::IolFormula::Haigis)
      out.a0.setCaption(QString::fromLatin1(frmPatn::kA0DesignCaption));
    return earlierPower;
  }
  if (r.a0Caption) out.a0.setCaption(*r.a0Caption);
  if (r.emmetropiaText) out.emmetropia.setCaption(*r.emmetropiaText);
  if (r.ratioText) out.ratio.setCaption(*r.ratioText);
  for (const RuntimeError& e : r.failures) report.report(e.number(), e.description(), 0);
  out.power.setCaption(r.powerText);

  FlexGrid& grid = out.grid;
  calc::RefractionTable table;
  report.step([&] { table = calc::refractionTable(r.power, r.refraction, grid.Rows()); });
  int row = 1;
  for (const calc::RefractionTableRow& line : table.rows) {
    report.step([&] { grid.setTextMatrix(row, IolGrid::colIOL, line.powerText); });
    if (line.refractionText) {
      report.step([&] { grid.setTextMatrix(row, IolGrid::colREF, *line.refractionText); });
    } else if (line.failure) {
      report.report(line.failure->number(), line.failure->description(), 0);
    }
    ++row;
  }
  report.step([&] {
    grid.setCellBackColor(IolGrid::rowTarget, IolGrid::colIOL, IolGrid::rowTarget, IolGrid::colREF,
                          calc::kTargetBackColour);
  });
  report.step([&] {
    grid.setCellForeColor(IolGrid::rowTarget, IolGrid::colIOL, IolGrid::rowTarget, IolGrid::colREF,
                          calc::kTargetForeColour);
  });
  return r.power;
}

}  // namespace

void frmPatn::CalcAvgSD() {
  if (!bCommStarted) return;
  // A call from code outside any handler is a handler of its own: its results are shown when it
  // returns.
  HandlerScope handler;
  ErrorReport report(QStringLiteral("frmPatn"), QStringLiteral("CalcAvgSD"));

  // Reset; showResults resets the aphakic and IOL results. lbl(4) holds the selected row's axial
  // length and is left alone.
  report.step([&] { lbl[Lbl::MeanK].setCaption(resetText()); });
  // The reset takes the clock label too; it shows the time again at once, not at its next tick.
  report.step([&] { lbl[Lbl::Clock].setCaption(resetText()); });
  report.step([&] { Timer3_Timer(); });

  report.step([&] { Calc_K(); });

  // The box may carry more decimals than it shows; the formulas that want them use ALin.
  double ALin = 0;
  report.step([&] { ALin = mGet_Double(txtALX.Text()); });
  report.step([&] { txtALX.setText(calc::textWith2Decimals(ALin)); });
  m_alxFound = {ALin, txtALX.Text()};

  showResults(report);

  report.step([&] {
    if (auto average = calc::averageAxialLengthTexts(
            fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL))) {
      txtALX.setText(average->first);
      txtALX.setText(average->second);
    }
  });
}

void frmPatn::showResults() {
  if (!bCommStarted) return;
  HandlerScope handler;
  ErrorReport report(QStringLiteral("frmPatn"), QStringLiteral("CalcAvgSD"));
  showResults(report);
}

void frmPatn::showResults(ErrorReport& report) {
  double K = 0;
  report.step([&] {
    K = calc::meanKeratometry(mGet_Double(txtFld[Fld::K1].Text()),
                              mGet_Double(txtFld[Fld::K2].Text()));
  });
  report.step([&] { lbl[Lbl::MeanK].setCaption(calc::textWith2Decimals(K)); });

  // Statistics per column; the axial lengths as rewritten feed the marks below.
  calc::ReadingValues axialLengths{};
  for (int col = ReadingGrid::colACD; col <= ReadingGrid::colAL; ++col) {
    calc::ColumnStatistics s;
    if (!report.step([&] { s = calc::columnStatistics(readingValues(fgBR, col)); })) continue;
    report.step([&] {
      for (int i = 0; i < ReadingGrid::readingCount; ++i) {
        if (s.cells[i]) fgBR.setTextMatrix(ReadingGrid::rowFirstReading + i, col, *s.cells[i]);
      }
    });
    for (const RuntimeError& e : s.failures) report.report(e.number(), e.description(), 0);
    report.step([&] { fgBR.setTextMatrix(ReadingGrid::rowAVG, col, s.avgText); });
    report.step([&] { fgBR.setTextMatrix(ReadingGrid::rowSD, col, s.sdText); });
    if (col == ReadingGrid::colAL) axialLengths = s.values;
  }

  // Aphakic powers, the SRK II correction and the IOL powers belong to the axial length that the
  // box shows once the handler has finished: every caller and CalcAvgSD itself may still put
  // another one there (the average, the selected reading after the call, an emptied box). Until
  // then they show their reset texts, and keep them when nothing is computed.
  resetIolResults(report);
  requestIolResults();

  // High and low marks. Each reading row gets its final type and colour at once: the marked rows
  // are not first made black, which would repaint them on every frame of a scan. A row that is
  // both highest and lowest shows the low colour.
  report.step([&] {
    const int lastCol = fgBR.Cols() - 1;
    const calc::ReadingMarks marks = calc::readingMarks(axialLengths);
    for (int row = 1; row <= ReadingGrid::readingCount; ++row) {
      OleColor colour = OleColors::kBlack;
      if (row == marks.lowRow) {
        colour = calc::kLowMarkColour;
      } else if (row == marks.highRow) {
        colour = calc::kHighMarkColour;
      }
      fgBR.setCellFontBold(row, 0, row, lastCol, row == marks.lowRow || row == marks.highRow);
      fgBR.setCellForeColor(row, 0, row, lastCol, colour);
    }
  });
  report.step([&] {
    const int avgRow = fgBR.Rows() - 2;
    const int lastCol = fgBR.Cols() - 1;
    fgBR.setCellForeColor(avgRow, 0, avgRow, lastCol, calc::kAvgRowColour);
    fgBR.setCellFontBold(avgRow, 0, avgRow, lastCol, true);
  });
}

void frmPatn::requestIolResults() {
  if (m_iolResultsPending) return;
  m_iolResultsPending = true;
  atHandlerEnd([this, alive = QPointer<QWidget>(widget())] {
    if (alive) showIolResults();
  });
}

void frmPatn::showIolResults() {
  m_iolResultsPending = false;
  if (!bCommStarted) return;
  ErrorReport report(QStringLiteral("frmPatn"), QStringLiteral("CalcAvgSD"));
  // The box as the calculation rewrote it still stands for the value it found there, which may
  // carry more decimals.
  double ALin = 0;
  double K1 = 0;
  double K2 = 0;
  double K = 0;
  report.step([&] {
    const QString shown = txtALX.Text();
    ALin = shown == m_alxFound.text ? m_alxFound.value : mGet_Double(shown);
    K1 = mGet_Double(txtFld[Fld::K1].Text());
    K2 = mGet_Double(txtFld[Fld::K2].Text());
  });
  double AL2 = 0;
  report.step([&] {
    AL2 = mGet_Double(txtALX.Text());
    K = mGet_Double(lbl[Lbl::MeanK].Caption());
  });
  std::optional<calc::IolFormula> formula;
  if (AL2 > 0 && K > 0) {
    report.step([&] {
      const calc::AphakicPowers aphakic = calc::aphakicPowers(AL2, K);
      for (const RuntimeError& e : aphakic.failures) report.report(e.number(), e.description(), 0);
      lbl[Lbl::AphakicSpectacleHidden].setCaption(aphakic.spectacleText);
      lbl[Lbl::AphakicSpectacle].setCaption(aphakic.spectacleText);
      lblFld[LblFld::AphakicContactHidden].setCaption(aphakic.contactLensText);
      lblFld[LblFld::AphakicContact].setCaption(aphakic.contactLensText);
    });

    double dSrk2Corr = 0;
    report.step([&] {
      dSrk2Corr = calc::srk2Correction(AL2);
      lbl[Lbl::Srk2Correction].setCaption(calc::srk2CorrectionText(dSrk2Corr));
    });

    report.step([&] {
      if (mGet_Double(txtFld[Fld::PcAConstant].Text()) > 0) {
        formula = calc::iolFormulaToCompute(cmbFld[Cmb::Formula].Text().trimmed(),
                                            m_profile.nHofferQMode == HofferQMode::Computed
                                                ? calc::HofferQRule::Computes
                                                : calc::HofferQRule::ComputesNothing,
                                            m_profile.bHaigis);
      }
    });
    if (formula) {
      if (*formula == calc::IolFormula::Haigis) {
        report.step([&] {
          for (int i = 0; i < 2; ++i) {
            lblA0[i].setVisible(true);
            lblA1[i].setVisible(true);
            lblA2[i].setVisible(true);
          }
        });
      }
      calc::IolInputs in;
      report.step([&] {
        in.K = K;
        in.ALin = ALin;
        in.AL2 = AL2;
        in.DR = mGet_Double(txtFld[Fld::DR].Text());
        in.dSrk2Corr = dSrk2Corr;
        in.K1 = K1;
        in.K2 = K2;
        if (*formula == calc::IolFormula::Haigis)
          in.acdMean = mGet_Double(fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colACD));
      });
      double P = 0;
      P = showLensFrame(
          report, *formula,
          {calc::LensType::PcIol, txtFld[Fld::PcAConstant], lblA0[0], lbl[Lbl::PcRegressionPower],
           lbl[Lbl::PcRegressionRatio], lbl[Lbl::PcPower], fgIOL1[IolGrid::pcIol]},
          in, P);
      showLensFrame(
          report, *formula,
          {calc::LensType::AcIol, txtFld[Fld::AcAConstant], lblA0[1], lbl[Lbl::AcRegressionPower],
           lbl[Lbl::AcRegressionRatio], lbl[Lbl::AcPower], fgIOL1[IolGrid::acIol]},
          in, P);
    }
  }
  // Haigis constants shown by an earlier calculation go with its powers.
  if (formula != calc::IolFormula::Haigis) {
    for (Label& a0 : lblA0) {
      if (a0.Visible()) report.step([&] { a0.setCaption(QString::fromLatin1(kA0DesignCaption)); });
    }
  }
}

void frmPatn::resetIolResults(ErrorReport& report) {
  report.step([&] {
    const QString reset = resetText();
    for (int i = 0; i < int(std::size(lbl)); ++i) {
      if (i != Lbl::AL && i != Lbl::MeanK && i != Lbl::Clock) lbl[i].setCaption(reset);
    }
    for (Label& label : lblFld) label.setCaption(reset);
  });
  // The highlight of the target row stays.
  for (FlexGrid& grid : fgIOL1) {
    report.step([&] {
      const int rows = grid.Rows();
      for (int row = 1; row < rows; ++row) {
        grid.setTextMatrix(row, IolGrid::colIOL, QString());
        grid.setTextMatrix(row, IolGrid::colREF, QString());
      }
    });
  }
}

void frmPatn::Calc_K() {
  ErrorReport report(QStringLiteral("frmPatn"), QStringLiteral("Calc_K"));
  std::optional<calc::CalcKTexts> texts;
  report.step([&] {
    texts =
        calc::calcKTexts(mGet_Double(txtFld[Fld::K1].Text()), mGet_Double(txtFld[Fld::K2].Text()));
  });
  if (!texts) return;
  report.step([&] { lblUnit[0].setCaption(texts->unit1); });
  report.step([&] { lblUnit[1].setCaption(texts->unit2); });
  // A changed K text stops a running scan through the field's change handler. A field the
  // operator is typing in keeps what was typed; leaving it brings the rewrite.
  if (!txtFld[Fld::K1].hasFocus()) report.step([&] { txtFld[Fld::K1].setText(texts->k1); });
  if (!txtFld[Fld::K2].hasFocus()) report.step([&] { txtFld[Fld::K2].setText(texts->k2); });
}
