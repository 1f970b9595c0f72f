// Test support for the window's calculation: every result the window shows, and what each must be
// for the values the window shows beside it.
#pragma once

#include "app/frm_patn.h"
#include "app/gen_module.h"
#include "calc/aphakic_power.h"
#include "calc/iol_formulas.h"
#include "calc/keratometry.h"
#include "calc/number_format.h"
#include "calc/reading_statistics.h"
#include "calc/refraction_table.h"
#include "calc/srk2_correction.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QRegularExpression>
#include <QString>
#include <QTableWidget>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace calctest {

// The six formulas of the 2.0 editions.
inline constexpr calc::IolFormula kEveryFormula[] = {
    calc::IolFormula::Regression, calc::IolFormula::SrkT,    calc::IolFormula::BinkhorstII,
    calc::IolFormula::Holladay,   calc::IolFormula::HofferQ, calc::IolFormula::Haigis};

// A test name for a formula: the letters of the first word of its list entry.
inline std::string formulaTestName(const ::testing::TestParamInfo<calc::IolFormula>& info) {
  QString name = calc::iolFormulaListText(info.param).split(QLatin1Char(' ')).first();
  name.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
  return name.toStdString();
}

// A reading row's mark as the grid shows it.
struct RowMark {
  OleColor colour = 0;
  bool bold = false;
  bool operator==(const RowMark&) const = default;
};

// Every result the window shows: labels shown and hidden, both tables, the readings' statistics
// and marks, and the selected reading's axial length.
struct ShownResults {
  QString pcPower;  // lbl(8), lbl(10)
  QString acPower;
  QString pcRegression;  // lbl(0), lbl(3), lbl(7), lbl(9)
  QString acRegression;
  QString pcRatio;
  QString acRatio;
  QString spectacle;  // lbl(1), lbl(2), lblFld(0), lblFld(1)
  QString spectacleHidden;
  QString contactLens;
  QString contactLensHidden;
  QString srk2Correction;  // lbl(6)
  QString meanK;           // lbl(5)
  std::array<QString, 2> a0;
  std::vector<QString> pcTable;  // power and refraction of rows 1 to 9, in turn
  std::vector<QString> acTable;
  std::array<QString, 4> avg;  // ACD, LT, VIT, AL
  std::array<QString, 4> sd;
  std::array<RowMark, ReadingGrid::readingCount> marks;
  QString selectedAxialLength;  // lbl(4)
  bool operator==(const ShownResults&) const = default;
};

inline void PrintTo(const ShownResults& r, std::ostream* os) {
  const auto s = [](const QString& t) { return '"' + t.toStdString() + '"'; };
  *os << "PC " << s(r.pcPower) << " AC " << s(r.acPower) << " regression " << s(r.pcRegression)
      << '/' << s(r.acRegression) << " ratio " << s(r.pcRatio) << '/' << s(r.acRatio) << " aphakic "
      << s(r.spectacle) << '/' << s(r.spectacleHidden) << ' ' << s(r.contactLens) << '/'
      << s(r.contactLensHidden) << " SRK II " << s(r.srk2Correction) << " K " << s(r.meanK)
      << " a0 " << s(r.a0[0]) << '/' << s(r.a0[1]) << " PC table";
  for (const QString& cell : r.pcTable) *os << ' ' << s(cell);
  *os << " AC table";
  for (const QString& cell : r.acTable) *os << ' ' << s(cell);
  *os << " AVG";
  for (const QString& cell : r.avg) *os << ' ' << s(cell);
  *os << " SD";
  for (const QString& cell : r.sd) *os << ' ' << s(cell);
  *os << " marks";
  for (const RowMark& m : r.marks)
    *os << ' ' << std::hex << m.colour << std::dec << (m.bold ? "b" : "");
  *os << " lbl(4) " << s(r.selectedAxialLength);
}

// The centre of a grid cell, where a click selects it.
inline QPoint cellCentre(const FlexGrid& grid, int row, int col) {
  QTableWidget* table = grid.table();
  return table->visualItemRect(table->item(row, col)).center();
}

inline std::vector<QString> tableCells(const FlexGrid& grid) {
  std::vector<QString> cells;
  for (int row = IolGrid::rowFirst; row <= IolGrid::rowLast; ++row) {
    cells.push_back(grid.TextMatrix(row, IolGrid::colIOL));
    cells.push_back(grid.TextMatrix(row, IolGrid::colREF));
  }
  return cells;
}

inline ShownResults shownResults(const frmPatn& f) {
  ShownResults r;
  r.pcPower = f.lbl[Lbl::PcPower].Caption();
  r.acPower = f.lbl[Lbl::AcPower].Caption();
  r.pcRegression = f.lbl[Lbl::PcRegressionPower].Caption();
  r.acRegression = f.lbl[Lbl::AcRegressionPower].Caption();
  r.pcRatio = f.lbl[Lbl::PcRegressionRatio].Caption();
  r.acRatio = f.lbl[Lbl::AcRegressionRatio].Caption();
  r.spectacle = f.lbl[Lbl::AphakicSpectacle].Caption();
  r.spectacleHidden = f.lbl[Lbl::AphakicSpectacleHidden].Caption();
  r.contactLens = f.lblFld[LblFld::AphakicContact].Caption();
  r.contactLensHidden = f.lblFld[LblFld::AphakicContactHidden].Caption();
  r.srk2Correction = f.lbl[Lbl::Srk2Correction].Caption();
  r.meanK = f.lbl[Lbl::MeanK].Caption();
  for (int lens = 0; lens < 2; ++lens) r.a0[lens] = f.lblA0[lens].Caption();
  r.pcTable = tableCells(f.fgIOL1[IolGrid::pcIol]);
  r.acTable = tableCells(f.fgIOL1[IolGrid::acIol]);
  for (int col = ReadingGrid::colACD; col <= ReadingGrid::colAL; ++col) {
    r.avg[col - 1] = f.fgBR.TextMatrix(ReadingGrid::rowAVG, col);
    r.sd[col - 1] = f.fgBR.TextMatrix(ReadingGrid::rowSD, col);
  }
  for (int i = 0; i < ReadingGrid::readingCount; ++i) {
    const int row = ReadingGrid::rowFirstReading + i;
    r.marks[i] = {f.fgBR.CellForeColor(row, 0), f.fgBR.CellFontBold(row, 0)};
  }
  r.selectedAxialLength = f.lbl[Lbl::AL].Caption();
  return r;
}

// What every result must be for the values the window shows: the readings in the grid, the
// axial length in the box (taken as it reads), the K fields, the desired refraction, the
// A-constants and the formula of the list. A result that nothing computes shows its reset text;
// lbl(4) is empty or the axial length of the row selected; a hidden Haigis caption is not looked
// at.
inline ShownResults resultsForTheShownValues(const frmPatn& f) {
  const QString reset = QStringLiteral("00.00");
  const QString a0Design = QString::fromLatin1(frmPatn::kA0DesignCaption);
  ShownResults r;
  r.pcPower = r.acPower = r.pcRegression = r.acRegression = r.pcRatio = r.acRatio = reset;
  r.spectacle = r.spectacleHidden = r.contactLens = r.contactLensHidden = r.srk2Correction = reset;
  r.pcTable = r.acTable = std::vector<QString>(2 * (IolGrid::rowLast - IolGrid::rowFirst + 1));
  for (int lens = 0; lens < 2; ++lens)
    r.a0[lens] = f.lblA0[lens].Visible() ? a0Design : f.lblA0[lens].Caption();

  calc::ReadingValues axialLengths{};
  for (int col = ReadingGrid::colACD; col <= ReadingGrid::colAL; ++col) {
    calc::ReadingValues values{};
    for (int i = 0; i < ReadingGrid::readingCount; ++i)
      values[i] = mGet_Double(f.fgBR.TextMatrix(ReadingGrid::rowFirstReading + i, col));
    const calc::ColumnStatistics s = calc::columnStatistics(values);
    r.avg[col - 1] = s.avgText;
    r.sd[col - 1] = s.sdText;
    if (col == ReadingGrid::colAL) axialLengths = s.values;
  }
  const calc::ReadingMarks marks = calc::readingMarks(axialLengths);
  for (int i = 0; i < ReadingGrid::readingCount; ++i) {
    const int row = ReadingGrid::rowFirstReading + i;
    if (row == marks.lowRow)
      r.marks[i] = {calc::kLowMarkColour, true};
    else if (row == marks.highRow)
      r.marks[i] = {calc::kHighMarkColour, true};
  }
  const QString selected =
      f.fgBR.Row() >= 0 ? f.fgBR.TextMatrix(f.fgBR.Row(), ReadingGrid::colAL) : QString();
  if (f.lbl[Lbl::AL].Caption() == selected) r.selectedAxialLength = selected;

  calc::IolInputs in;
  in.ALin = in.AL2 = mGet_Double(f.txtALX.Text());
  in.K1 = mGet_Double(f.txtFld[Fld::K1].Text());
  in.K2 = mGet_Double(f.txtFld[Fld::K2].Text());
  in.K = calc::meanKeratometry(in.K1, in.K2);
  r.meanK = calc::textWith2Decimals(in.K);
  if (in.AL2 <= 0 || in.K <= 0) return r;

  const calc::AphakicPowers aphakic = calc::aphakicPowers(in.AL2, in.K);
  r.spectacle = r.spectacleHidden = aphakic.spectacleText;
  r.contactLens = r.contactLensHidden = aphakic.contactLensText;
  in.dSrk2Corr = calc::srk2Correction(in.AL2);
  r.srk2Correction = calc::srk2CorrectionText(in.dSrk2Corr);
  if (mGet_Double(f.txtFld[Fld::PcAConstant].Text()) <= 0) return r;
  const auto formula = calc::iolFormulaToCompute(f.cmbFld[Cmb::Formula].Text().trimmed(),
                                                 f.profile().nHofferQMode == HofferQMode::Computed
                                                     ? calc::HofferQRule::Computes
                                                     : calc::HofferQRule::ComputesNothing,
                                                 f.profile().bHaigis);
  if (!formula) return r;

  in.DR = mGet_Double(f.txtFld[Fld::DR].Text());
  in.acdMean = mGet_Double(f.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colACD));
  double earlier = 0;
  for (int lens = 0; lens < 2; ++lens) {
    const bool pc = lens == IolGrid::pcIol;
    const calc::IolFrameResult frame = calc::iolFrame(
        *formula, pc ? calc::LensType::PcIol : calc::LensType::AcIol,
        mGet_Double(f.txtFld[pc ? Fld::PcAConstant : Fld::AcAConstant].Text()), in, earlier);
    if (*formula == calc::IolFormula::Haigis) r.a0[lens] = frame.a0Caption.value_or(a0Design);
    if (!frame.computed) continue;
    earlier = frame.power;
    std::vector<QString> cells;
    for (const calc::RefractionTableRow& row :
         calc::refractionTable(frame.power, frame.refraction, IolGrid::rowLast + 1).rows) {
      cells.push_back(row.powerText);
      cells.push_back(row.refractionText.value_or(QString()));
    }
    (pc ? r.pcPower : r.acPower) = frame.powerText;
    (pc ? r.pcTable : r.acTable) = cells;
    (pc ? r.pcRegression : r.acRegression) = frame.emmetropiaText.value_or(reset);
    (pc ? r.pcRatio : r.acRatio) = frame.ratioText.value_or(reset);
  }
  return r;
}

}  // namespace calctest
