// Tests of the main window's recalculation: keratometry, reading statistics and marks, aphakic
// powers and the IOL results of both lens frames, on the real widgets.
#include "app/acquisition/acquisition_test_support.h"
#include "app/calc/shown_results_test_support.h"
#include "app/clock_text.h"
#include "app/error_report.h"
#include "app/frm_patn.h"
#include "app/gen_module.h"
#include "calc/aphakic_power.h"
#include "calc/iol_formulas.h"
#include "calc/keratometry.h"
#include "calc/reading_statistics.h"
#include "calc/refraction_table.h"
#include "calc/srk2_correction.h"
#include "calc/worked_examples_test_support.h"
#include "platform/forms/message_service.h"
#include "platform/serial/memory_serial_device.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// The text that resetIolResults writes into the result labels, so a caption equal to it means that
// nothing was computed since the last reset. A computed zero reads "0.00" instead, and the tests
// rely on that difference.
const QString kReset = QStringLiteral("00.00");

QString q(const char* text) { return QString::fromLatin1(text); }

// Runs the queued events: the keystrokes with which a field selects its text on focus.
void processEvents() {
  // Handling one event can queue another, so the queue is run several times instead of once.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Types into a box as the operator does; moving the focus there validates the box left.
void type(TextBox& box, const char* keys) {
  // The focus has to settle before the keys arrive: the field selects its text through queued
  // events, and if they ran after the typing, the next key would replace what was typed.
  box.SetFocus();
  processEvents();
  QTest::keyClicks(box.widget(), q(keys));
}

// A shown main window of one edition, with message boxes recorded.
struct Window {
  // The title is set before anything can be reported, because expectReports compares it both in
  // the message text and as the box title.
  explicit Window(const EditionProfile& profile) : form(profile, tempDir.path()) {
    setAppTitle(profile.sAppTitle);
    form.Show();
    // Drops whatever was recorded while the window was built and shown, so a test counts only the
    // messages of its own steps.
    messages.shown.clear();
  }

  // The order of these members matters. The form is built last because it takes the folder's path
  // and may show messages while it is constructed; it is also destroyed first, while the folder
  // and the message recorder still exist.
  QTemporaryDir tempDir;
  ScriptedMessages messages;
  frmPatn form;

  // Writes one reading row as capture does (ACD, LT, VIT, AL).
  void setReading(int row, const char* acd, const char* lt, const char* vit, const char* al) {
    // Grid columns 1 to 4 take cells 0 to 3. Column 5, which holds the stored frame of a reading,
    // is left as it is.
    const char* cells[] = {acd, lt, vit, al};
    for (int col = 1; col <= 4; ++col) form.fgBR.setTextMatrix(row, col, q(cells[col - 1]));
  }
  // Empties the ten reading rows only; the AVG and SD rows keep their old texts until the next
  // calculation rewrites them.
  void clearReadings() {
    for (int row = 1; row <= 10; ++row) setReading(row, "", "", "", "");
  }
  // The standard eye of the worked examples, with its A-constant in both frames.
  void setStandardEye() {
    // The axial length stands both in the box and in reading row 1 as 23.50, so the average that a
    // calculation puts into the box does not change the eye. Both A-constants are equal, so both
    // lens frames are expected to show the same power.
    form.txtFld[Fld::K1].setText(QStringLiteral("44"));
    form.txtFld[Fld::K2].setText(QStringLiteral("44"));
    form.txtFld[Fld::DR].setText({});
    form.txtFld[Fld::PcAConstant].setText(QStringLiteral("118.4"));
    form.txtFld[Fld::AcAConstant].setText(QStringLiteral("118.4"));
    form.txtALX.setText(QStringLiteral("23.50"));
    clearReadings();
    setReading(1, "3.20", "4.00", "16.30", "23.50");
  }
  void selectFormula(const char* formula) { selectFormula(q(formula)); }
  // Once bCommStarted is set, changing this text recalculates by itself; some tests below read new
  // results right after it without calling calculate().
  void selectFormula(const QString& formula) { form.cmbFld[Cmb::Formula].setText(formula); }
  void calculate() {
    // Opens the gate at which CalcAvgSD otherwise returns at once, without needing a serial line.
    // The IOL results are queued for the end of the handler, and CalcAvgSD called from a test is a
    // handler of its own, so they are on the labels when this call returns.
    form.bCommStarted = true;
    form.CalcAvgSD();
  }
  std::vector<QString> tableColumn(int lens, int col) const {
    std::vector<QString> cells;
    // Row 0 is the heading, so the nine lens rows are 1 to 9 and the target row 5 becomes element
    // 4 of the result.
    for (int row = 1; row < form.fgIOL1[lens].Rows(); ++row)
      cells.push_back(form.fgIOL1[lens].TextMatrix(row, col));
    return cells;
  }
  bool tableEmpty(int lens) const {
    // Both the power and the refraction column must be blank. Colours do not count, since a reset
    // keeps the highlight of the target row.
    for (int col = 0; col < 2; ++col) {
      for (const QString& cell : tableColumn(lens, col)) {
        if (!cell.isEmpty()) return false;
      }
    }
    return true;
  }
  // Every message shown so far is the calculation's standard report of this error.
  void expectReports(std::size_t count, const char* description) {
    // The count comes first: if it is wrong, the helper returns here and the texts are not
    // compared.
    ASSERT_EQ(messages.shown.size(), count);
    for (const MessageRequest& m : messages.shown) {
      // The text names CalcAvgSD although the IOL part runs in showIolResults, because that method
      // opens its report under the same name. The line is 0 because these failures are passed on
      // with 0 as their line.
      EXPECT_EQ(m.text, q(description) +
                            QStringLiteral("\r\nin Vantaro Tessel2E.frmPatn.CalcAvgSD at line 0"));
      EXPECT_EQ(m.title, QStringLiteral("Vantaro Tessel2E"));
      EXPECT_EQ(m.buttons, MsgBoxStyle::vbOKOnly);
    }
  }
};

std::vector<QString> texts(std::initializer_list<const char*> list) {
  std::vector<QString> out;
  for (const char* t : list) out.push_back(q(t));
  return out;
}

// The table's power column around its centre: centre − 2 to centre + 2 in 0.5 steps.
std::vector<QString> powersAround(double centre) {
  std::vector<QString> out;
  // Element i belongs to grid row i, so i = 5 gives the centre itself. For 21.5 the list runs from
  // "19.50" to "23.50", for 0 from "-2.00" to "2.00".
  for (int i = 1; i <= 9; ++i) out.push_back(QString::number(centre - 2.5 + 0.5 * i, 'f', 2));
  return out;
}

class CalcAvgSdTest : public ::testing::Test, public Window {
 protected:
  // Each test gets its own window, and the helpers and widgets of Window are reached without a
  // prefix because it is a base class.
  CalcAvgSdTest() : Window(profiles::VantaroTessel2E) {}
};

TEST_F(CalcAvgSdTest, BeforeTheLinkIsStartedNothingChanges) {
  // Leaving a field validates it only if the focus really moves, and that needs an active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.widget()));
  // Three decimals serve as a marker: the statistics would rewrite this cell as "23.46", so an
  // unchanged text shows that they did not run.
  form.fgBR.setTextMatrix(1, ReadingGrid::colAL, QStringLiteral("23.456"));
  // Every result label but the clock, which its timer rewrites.
  auto results = [this] {
    std::vector<QString> captions;
    captions.reserve(std::size(form.lbl) + std::size(form.lblFld) - 1);
    for (int i = 0; i < 11; ++i) captions.push_back(form.lbl[i].Caption());
    for (const Label& l : form.lblFld) captions.push_back(l.Caption());
    for (const Label& l : form.lblUnit) captions.push_back(l.Caption());
    return captions;
  };
  // Taken before the typing, so a reset, a unit or a result written by one of the requested
  // recalculations would show as a difference.
  const std::vector<QString> before = results();

  // Typed and left as the operator does: each Validate asks for a recalculation.
  const std::pair<int, const char*> typed[] = {{3, "7.5"}, {4, "44"}, {10, "118.4"}, {15, "118.4"}};
  // The entries are chosen so that a calculation would leave traces: 7.5 would become "7.50" with
  // the unit mm, and 44 would become "44.00".
  for (auto [index, keys] : typed) type(form.txtFld[index], keys);
  type(form.txtALX, "9.5");
  // Moves the focus out of the axial length box, so that its validation runs as well before the
  // direct call below.
  form.txtFld[Fld::DR].SetFocus();
  selectFormula("SRK/T");
  form.CalcAvgSD();

  EXPECT_EQ(form.txtFld[Fld::K1].Text(), QStringLiteral("7.5"));
  EXPECT_EQ(form.txtFld[Fld::K2].Text(), QStringLiteral("44"));
  EXPECT_EQ(form.txtALX.Text(), QStringLiteral("9.5"));
  EXPECT_EQ(form.fgBR.TextMatrix(1, ReadingGrid::colAL), QStringLiteral("23.456"));
  // Still the text from before the call, although row 1 holds a reading.
  EXPECT_EQ(form.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL), QStringLiteral("0.00"));
  EXPECT_EQ(results(), before);
  EXPECT_TRUE(tableEmpty(0));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CalcAvgSdTest, ResetsTheResultsButNotTheSelectedReadingOrTheTargetRowColours) {
  setStandardEye();
  // The first calculation fills the labels and tables; without it, the reset checked below would
  // have nothing to clear.
  selectFormula("SRK/T");
  calculate();
  ASSERT_FALSE(tableEmpty(0));

  // A marker text. This label holds the axial length of the selected row, which is not a result of
  // the calculation, so it has to survive.
  form.lbl[Lbl::AL].setCaption(QStringLiteral("23.10"));
  form.lbl[Lbl::Clock].setCaption(QStringLiteral("10:15:00"));
  form.txtFld[Fld::K1].setText({});  // no keratometry: nothing but statistics and marks
  // The clock may tick between the calculation and the check, so the time is taken on both sides
  // and either text is accepted.
  const QDateTime before = QDateTime::currentDateTime();
  calculate();
  const QDateTime after = QDateTime::currentDateTime();

  for (int i = 0; i < 11; ++i) {
    // Skips the selected row's axial length (4) and the mean K (5), which are checked separately
    // below.
    if (i != 4 && i != 5) {
      EXPECT_EQ(form.lbl[i].Caption(), kReset) << i;
    }
  }
  // The clock is reset with the others and shows the time again at once.
  EXPECT_TRUE(form.lbl[Lbl::Clock].Caption() == clockText(before) ||
              form.lbl[Lbl::Clock].Caption() == clockText(after))
      << form.lbl[Lbl::Clock].Caption().toStdString();
  EXPECT_EQ(form.lbl[Lbl::AL].Caption(), QStringLiteral("23.10"));
  // "0.00" and not "00.00": the mean K is reset first and then calculated, and with one K missing
  // the calculation gives zero.
  EXPECT_EQ(form.lbl[Lbl::MeanK].Caption(), QStringLiteral("0.00"));
  for (const Label& l : form.lblFld) EXPECT_EQ(l.Caption(), kReset);
  for (int lens = 0; lens < 2; ++lens) {
    EXPECT_TRUE(tableEmpty(lens)) << lens;
    for (int col = 0; col < 2; ++col) {
      // The second calculation computes no lens frame, so these colours are left from the first
      // one. The reset blanks the texts of the table and leaves the colours alone.
      EXPECT_EQ(form.fgIOL1[lens].CellBackColor(IolGrid::rowTarget, col), calc::kTargetBackColour);
      EXPECT_EQ(form.fgIOL1[lens].CellForeColor(IolGrid::rowTarget, col), calc::kTargetForeColour);
    }
  }
  // The reading statistics do not depend on K, so they run although the IOL part is skipped.
  EXPECT_EQ(form.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colACD), QStringLiteral("3.20"));
  EXPECT_TRUE(messages.shown.empty());
}

// One set of axial lengths with everything the calculation should make of it. Rows beyond the
// listed cells are empty, and a cell that is no positive number is expected back exactly as typed.
struct StatisticsCase {
  const char* name;
  std::vector<const char*> typed;  // AL cells of rows 1, 2, ...
  std::vector<const char*> shown;  // the same cells after the calculation
  const char* avg;
  const char* sd;
  int highRow;  // 0: none
  int lowRow;
  const char* axialLengthBox;  // txtALX afterwards; typed "9.5" beforehand
};

TEST_F(CalcAvgSdTest, AveragesDeviationsAndMarksOfTheAxialLengths) {
  // The deviation divides by one less than the number of readings: 23.30, 23.30 and 23.10 have
  // squared deviations of about 0.0267 in sum, half of that is 0.0133, and its root shows as
  // "0.12". Of equal highest readings the first row gets the mark, and a single reading is both
  // highest and lowest with a deviation of "0.00".
  const StatisticsCase cases[] = {
      {"three readings",
       {"23.10", "23.50", "23.30"},
       {"23.10", "23.50", "23.30"},
       "23.30",
       "0.20",
       2,
       1,
       "23.30"},
      {"one reading", {"23.456"}, {"23.46"}, "23.46", "0.00", 1, 1, "23.46"},
      {"equal highest",
       {"23.30", "23.30", "23.10"},
       {"23.30", "23.30", "23.10"},
       "23.23",
       "0.12",
       1,
       3,
       "23.23"},
      {"no readings among them",
       {"-1.5", "23.2", "0", "abc", "", "23.4"},
       {"-1.5", "23.20", "0", "abc", "", "23.40"},
       "23.30",
       "0.14",
       6,
       2,
       "23.30"},
      {"empty grid", {}, {}, "0.00", "0.00", 0, 0, "9.50"},
      {"short average", {"9.5"}, {"9.50"}, "9.50", "0.00", 1, 1, "09.50"},
  };
  const int lastCol = form.fgBR.Cols() - 1;
  for (const StatisticsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one window, so the readings of the case before must go or they would enter
    // the next average.
    clearReadings();
    for (std::size_t i = 0; i < c.typed.size(); ++i)
      form.fgBR.setTextMatrix(int(i) + 1, 4, q(c.typed[i]));
    // The same start value each time shows whether the average replaced it. With an empty grid it
    // stays and is only rewritten as "9.50"; an average of 9.50 arrives as "09.50", which tells
    // the two apart.
    form.txtALX.setText(QStringLiteral("9.5"));
    calculate();

    for (std::size_t i = 0; i < c.shown.size(); ++i)
      EXPECT_EQ(form.fgBR.TextMatrix(int(i) + 1, 4), q(c.shown[i])) << "row " << i + 1;
    EXPECT_EQ(form.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL), q(c.avg));
    EXPECT_EQ(form.fgBR.TextMatrix(ReadingGrid::rowSD, ReadingGrid::colAL), q(c.sd));
    EXPECT_EQ(form.txtALX.Text(), q(c.axialLengthBox));
    for (int row = 1; row <= 10; ++row) {
      OleColor colour = OleColors::kBlack;
      if (row == c.highRow) colour = calc::kHighMarkColour;
      // Tested after the high row so that the low colour wins when one row is both, as with a
      // single reading. showResults decides in the same order.
      if (row == c.lowRow) colour = calc::kLowMarkColour;
      const bool marked = row == c.highRow || row == c.lowRow;
      for (int col = 0; col <= lastCol; ++col) {
        EXPECT_EQ(form.fgBR.CellForeColor(row, col), colour) << row << "," << col;
        EXPECT_EQ(form.fgBR.CellFontBold(row, col), marked) << row << "," << col;
      }
    }
    for (int col = 0; col <= lastCol; ++col) {
      // Row 11 is AVG, which gets its own colour and bold type; row 12 is SD and stays in normal
      // type.
      EXPECT_EQ(form.fgBR.CellForeColor(11, col), calc::kAvgRowColour);
      EXPECT_TRUE(form.fgBR.CellFontBold(11, col));
      EXPECT_FALSE(form.fgBR.CellFontBold(12, col));
    }
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CalcAvgSdTest, EveryReadingColumnHasItsStatistics) {
  // The second column shows that the statistics use the cells as rewritten: 4.004 and 3.996 both
  // become 4.00, so their deviation is "0.00". The raw values would give about 0.0057, shown as
  // "0.01".
  setReading(1, "3.1", "4.004", "16.3", "23.4");
  setReading(2, "3.3", "3.996", "16.1", "23.6");
  calculate();
  const char* avg[] = {"3.20", "4.00", "16.20", "23.50"};
  const char* sd[] = {"0.14", "0.00", "0.14", "0.14"};
  const char* row1[] = {"3.10", "4.00", "16.30", "23.40"};
  for (int col = 1; col <= 4; ++col) {
    EXPECT_EQ(form.fgBR.TextMatrix(1, col), q(row1[col - 1])) << col;
    EXPECT_EQ(form.fgBR.TextMatrix(11, col), q(avg[col - 1])) << col;
    EXPECT_EQ(form.fgBR.TextMatrix(12, col), q(sd[col - 1])) << col;
  }
}

// The two K values as entered, then what each field and its unit label show after the calculation,
// and the mean in dioptres.
struct KeratometryCase {
  const char* k1;
  const char* k2;
  const char* shown1;
  const char* unit1;
  const char* shown2;
  const char* unit2;
  const char* meanK;
};

// The cases sit on the edges of the two ranges: 6.1 and 11.99 are still taken as millimetres and
// 29 and 55 as dioptres, while 6.09, 12 and 55.01 belong to neither and become "0.00" without a
// unit. A radius is converted before averaging: 7.5 mm counts as 45 D, so with 44 D the mean is
// "44.50".
TEST_F(CalcAvgSdTest, KeratometryIsToldApartByRangeAndRewritten) {
  // In order: a case without both values leaves fields and units as the one before left them.
  const KeratometryCase cases[] = {
      {"7.5", "44", "7.50", "mm", "44.00", "D", "44.50"},
      {"", "44", "", "mm", "44", "D", "0.00"},
      {"12", "44", "0.00", "", "44.00", "D", "0.00"},
      {"55.01", "6.09", "0.00", "", "0.00", "", "0.00"},
      {"6.1", "11.99", "6.10", "mm", "11.99", "mm", "41.74"},
      {"29", "55", "29.00", "D", "55.00", "D", "42.00"},
  };
  // With a PC-IOL constant present, the missing K is the only reason why the cases below show no
  // IOL power.
  form.txtFld[Fld::PcAConstant].setText(QStringLiteral("118.4"));
  for (const KeratometryCase& c : cases) {
    SCOPED_TRACE(c.k1);
    form.txtFld[Fld::K1].setText(q(c.k1));
    form.txtFld[Fld::K2].setText(q(c.k2));
    // There are no readings in the grid, so no average replaces this value and it is the axial
    // length of the calculation.
    form.txtALX.setText(QStringLiteral("23.00"));
    calculate();
    EXPECT_EQ(form.txtFld[Fld::K1].Text(), q(c.shown1));
    EXPECT_EQ(form.lblUnit[0].Caption(), q(c.unit1));
    EXPECT_EQ(form.txtFld[Fld::K2].Text(), q(c.shown2));
    EXPECT_EQ(form.lblUnit[1].Caption(), q(c.unit2));
    EXPECT_EQ(form.lbl[Lbl::MeanK].Caption(), q(c.meanK));
    // A mean of zero makes showIolResults skip its whole calculation, so the labels keep the reset
    // texts written just before.
    if (q(c.meanK) == QStringLiteral("0.00")) {
      // Without K only the statistics run: no aphakic or IOL power.
      for (int i : {1, 2, 6, 8, 10}) EXPECT_EQ(form.lbl[i].Caption(), kReset) << i;
      EXPECT_EQ(form.lblFld[LblFld::AphakicContact].Caption(), kReset);
      EXPECT_TRUE(tableEmpty(0));
      EXPECT_EQ(form.txtALX.Text(), QStringLiteral("23.00"));
    }
  }
  EXPECT_TRUE(messages.shown.empty());
}

// No A-constant is entered here, which shows that these values need only an axial length and a K.
TEST_F(CalcAvgSdTest, AphakicPowersAndTheSrk2CorrectionFollowTheAxialLength) {
  form.txtFld[Fld::K1].setText(QStringLiteral("44"));
  form.txtFld[Fld::K2].setText(QStringLiteral("44"));
  form.txtALX.setText(QStringLiteral("23.00"));
  calculate();
  // The hidden label and the visible one get the same text from one calculation, so both are
  // checked.
  EXPECT_EQ(form.lbl[Lbl::AphakicSpectacleHidden].Caption(), QStringLiteral("11.65"));
  EXPECT_EQ(form.lbl[Lbl::AphakicSpectacle].Caption(), QStringLiteral("11.65"));
  EXPECT_EQ(form.lblFld[LblFld::AphakicContactHidden].Caption(), QStringLiteral("13.31"));
  EXPECT_EQ(form.lblFld[LblFld::AphakicContact].Caption(), QStringLiteral("13.31"));

  // Each pair sits at a step: 19.99 still gets 3 while 20.00 already gets 2, and 24.50 gets
  // nothing while 24.51 gets -0.50.
  const std::pair<const char*, const char*> corrections[] = {
      {"19.99", "3.00"}, {"20.00", "2.00"}, {"21.00", "1.00"},
      {"22.00", "0.00"}, {"24.50", "0.00"}, {"24.51", "-0.50"},
  };
  for (auto [al, correction] : corrections) {
    form.txtALX.setText(q(al));
    calculate();
    EXPECT_EQ(form.lbl[Lbl::Srk2Correction].Caption(), q(correction)) << al;
  }
  // No axial length: no aphakic powers.
  form.txtALX.setText({});
  // The empty box is read as zero and rewritten as "0.00"; with no axial length above zero nothing
  // is computed after the reset.
  calculate();
  EXPECT_EQ(form.txtALX.Text(), QStringLiteral("0.00"));
  EXPECT_EQ(form.lbl[Lbl::AphakicSpectacle].Caption(), kReset);
  EXPECT_EQ(form.lbl[Lbl::Srk2Correction].Caption(), kReset);
}

TEST_F(CalcAvgSdTest, AnEmptyPcAConstantComputesNoIolPower) {
  setStandardEye();
  // Only the PC-IOL constant goes. The AC-IOL one stays at 118.4, and its frame must stay empty
  // too, because the formula is chosen only when the PC-IOL constant is above zero.
  form.txtFld[Fld::PcAConstant].setText({});
  for (const char* formula : {"REGRESSION EMM/AMMETROPIA", "SRK/T", "Haigis"}) {
    SCOPED_TRACE(formula);
    selectFormula(formula);
    calculate();
    // The aphakic powers are written before the constant is looked at, so they appear all the
    // same.
    EXPECT_NE(form.lbl[Lbl::AphakicSpectacle].Caption(), kReset);
    EXPECT_NE(form.lblFld[LblFld::AphakicContact].Caption(), kReset);
    for (int i : {0, 3, 7, 8, 9, 10}) EXPECT_EQ(form.lbl[i].Caption(), kReset) << i;
    EXPECT_TRUE(tableEmpty(0));
    EXPECT_TRUE(tableEmpty(1));
    // The Haigis labels are made visible only after a formula has been chosen, so selecting Haigis
    // without a constant does not bring them up.
    EXPECT_FALSE(form.lblA0[0].Visible());
  }
}

TEST_F(CalcAvgSdTest, EachFormulaFillsBothFrames) {
  for (const calc::worked::StandardEyeExample& c : calc::worked::kStandardEye) {
    SCOPED_TRACE(calc::iolFormulaListText(c.formula).toStdString());
    // Restores the AC-IOL constant too, which the end of the previous pass cleared.
    setStandardEye();
    selectFormula(calc::iolFormulaListText(c.formula));
    calculate();

    EXPECT_EQ(form.lbl[Lbl::PcPower].Caption(), q(c.power));
    EXPECT_EQ(form.lbl[Lbl::AcPower].Caption(), q(c.power));
    EXPECT_EQ(tableColumn(0, IolGrid::colIOL), powersAround(c.centre));
    EXPECT_EQ(tableColumn(1, IolGrid::colIOL), powersAround(c.centre));
    std::vector<QString> refractions;
    for (const char* r : c.refractions) refractions.push_back(q(r));
    EXPECT_EQ(tableColumn(0, IolGrid::colREF), refractions);
    EXPECT_EQ(tableColumn(1, IolGrid::colREF), refractions);
    for (int lens = 0; lens < 2; ++lens) {
      EXPECT_EQ(form.fgIOL1[lens].CellBackColor(IolGrid::rowTarget, 1), calc::kTargetBackColour);
      EXPECT_EQ(form.fgIOL1[lens].CellForeColor(IolGrid::rowTarget, 0), calc::kTargetForeColour);
    }
    // A null in the example means that the formula has no such value, and the label then keeps its
    // reset text.
    const QString emmetropia = c.emmetropia ? q(c.emmetropia) : kReset;
    const QString ratio = c.ratio ? q(c.ratio) : kReset;
    EXPECT_EQ(form.lbl[Lbl::PcRegressionPower].Caption(), emmetropia);
    EXPECT_EQ(form.lbl[Lbl::AcRegressionPower].Caption(), emmetropia);
    EXPECT_EQ(form.lbl[Lbl::PcRegressionRatio].Caption(), ratio);
    EXPECT_EQ(form.lbl[Lbl::AcRegressionRatio].Caption(), ratio);
    for (int lens = 0; lens < 2; ++lens) {
      // Only the Haigis example carries an a0, so its presence also tells whether the three
      // constant labels should be visible.
      EXPECT_EQ(form.lblA0[lens].Visible(), c.a0 != nullptr);
      EXPECT_EQ(form.lblA1[lens].Visible(), c.a0 != nullptr);
      EXPECT_EQ(form.lblA2[lens].Visible(), c.a0 != nullptr);
      if (c.a0) {
        // Only the beginning is compared, because the caption carries more digits than the example
        // gives.
        EXPECT_TRUE(form.lblA0[lens].Caption().startsWith(q(c.a0)));
      }
    }

    // Without an AC-IOL A-constant only the PC-IOL frame is computed.
    const QString acA0 = form.lblA0[1].Caption();
    // A frame whose calculation yields nothing returns before writing, so its labels and table
    // stay as the reset left them, while the PC-IOL frame is filled as before.
    form.txtFld[Fld::AcAConstant].setText({});
    calculate();
    EXPECT_EQ(form.lbl[Lbl::PcPower].Caption(), q(c.power));
    EXPECT_EQ(form.lbl[Lbl::AcPower].Caption(), kReset);
    EXPECT_EQ(form.lbl[Lbl::AcRegressionPower].Caption(), kReset);
    EXPECT_EQ(form.lbl[Lbl::AcRegressionRatio].Caption(), kReset);
    EXPECT_FALSE(tableEmpty(0));
    EXPECT_TRUE(tableEmpty(1));
    // Haigis shows no constant of the cleared one; the other formulas leave the hidden captions.
    EXPECT_EQ(form.lblA0[1].Caption(), c.a0 ? QStringLiteral("a0 :") : acA0);
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CalcAvgSdTest, TheDesiredRefractionMovesThePower) {
  setStandardEye();
  // The power aims at -1.00 exactly, but the table is centred on the nearest half dioptre. For the
  // regression formula 21.30 becomes 21.50, a slightly stronger lens, so the target row shows
  // -1.16.
  form.txtFld[Fld::DR].setText(QStringLiteral("-1.00"));
  struct Case {
    const char* formula;
    const char* power;
    const char* centre;  // row 5
    const char* refraction;
  } cases[] = {
      {"REGRESSION EMM/AMMETROPIA", "21.30", "21.50", "-1.16"},
      {"SRK/T", "21.41", "21.50", "-1.07"},
      {"Hoffer-Q", "21.32", "21.50", "-1.13"},
      {"Binkhorst II", "21.46", "21.50", "-1.03"},
      {"Haigis", "22.38", "22.50", "-1.09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    selectFormula(c.formula);
    calculate();
    for (int lens = 0; lens < 2; ++lens) {
      // Label 8 is the PC-IOL power and label 10 the AC-IOL power.
      EXPECT_EQ(form.lbl[lens == 0 ? 8 : 10].Caption(), q(c.power));
      EXPECT_EQ(form.fgIOL1[lens].TextMatrix(IolGrid::rowTarget, IolGrid::colIOL), q(c.centre));
      EXPECT_EQ(form.fgIOL1[lens].TextMatrix(IolGrid::rowTarget, IolGrid::colREF), q(c.refraction));
    }
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CalcAvgSdTest, HaigisLeavesAFrameWithoutAConstantUntouched) {
  setStandardEye();
  form.txtFld[Fld::AcAConstant].setText({});
  selectFormula("Haigis");
  calculate();
  EXPECT_EQ(form.lbl[Lbl::PcPower].Caption(), QStringLiteral("20.96"));
  EXPECT_EQ(form.lbl[Lbl::AcPower].Caption(), kReset);
  EXPECT_TRUE(tableEmpty(1));
  // Haigis shows the constant labels of both frames before either is computed, so this one is
  // visible although its frame has no result. Its caption is then the design text.
  EXPECT_TRUE(form.lblA0[1].Visible());
  EXPECT_EQ(form.lblA0[1].Caption(), QStringLiteral("a0 :"));

  // Without a PC-IOL constant nothing is computed: no constant of the calculation before stays.
  form.txtFld[Fld::AcAConstant].setText(QStringLiteral("118.4"));
  calculate();
  // Makes sure that a real constant is shown now; otherwise the check after the next calculation
  // could pass without anything having been cleared.
  ASSERT_NE(form.lblA0[1].Caption(), QStringLiteral("a0 :"));
  form.txtFld[Fld::PcAConstant].setText({});
  calculate();
  for (int lens = 0; lens < 2; ++lens) {
    // The labels stay visible when no formula is computed; only their captions go back to the
    // design text.
    EXPECT_TRUE(form.lblA0[lens].Visible());
    EXPECT_EQ(form.lblA0[lens].Caption(), QStringLiteral("a0 :"));
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CalcAvgSdTest, TheHaigisCaptionsCanBeReadInFull) {
  // The checks below use visibility and real sizes, so the window has to be on the screen first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.widget()));
  setStandardEye();
  form.txtFld[Fld::AcAConstant].setText(QStringLiteral("115"));  // a0 of fifteen digits
  selectFormula("Haigis");
  calculate();
  ASSERT_EQ(form.lblA0[1].Caption(), QStringLiteral("a0 : -0.596950000000007"));
  for (int lens = 0; lens < 2; ++lens) {
    QWidget* frame = form.FraPCIOL[lens].widget();
    for (Label* caption : {&form.lblA0[lens], &form.lblA1[lens], &form.lblA2[lens]}) {
      SCOPED_TRACE(caption->Caption().toStdString());
      QWidget* label = caption->widget();
      ASSERT_TRUE(label->isVisible());
      // Measured with the label's own font, so the check holds for whatever font the platform
      // supplies.
      const QFontMetrics metrics(label->font());
      EXPECT_LE(metrics.horizontalAdvance(caption->Caption()), label->width());
      EXPECT_LE(metrics.height(), label->height());
      // Nothing else of the frame lies under the caption.
      for (QWidget* other : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != label && other->isVisible()) {
          // Both are direct children of the same frame, so their rectangles are in the same
          // coordinates and can be compared as they are.
          EXPECT_FALSE(other->geometry().intersects(label->geometry()))
              << other->metaObject()->className() << " at " << other->x() << "," << other->y();
        }
      }
    }
  }
  // Other controls keep their places.
  EXPECT_EQ(form.fgIOL1[1].Left(), 3225);
  EXPECT_EQ(form.txtFld[Fld::AcAConstant].Left(), 1200);
}

TEST_F(CalcAvgSdTest, ARootOfANegativeNumberIsReportedAndTheFrameGoesOn) {
  // A steep cornea on a long eye: SRK/T's corneal width exceeds the cornea's diameter.
  setStandardEye();
  form.txtFld[Fld::K1].setText(QStringLiteral("55"));
  form.txtFld[Fld::K2].setText(QStringLiteral("55"));
  form.txtALX.setText(QStringLiteral("40.00"));
  // The reading of 23.50 in row 1 would otherwise put its average into the box in place of 40.00.
  clearReadings();
  selectFormula("SRK/T");
  messages.shown.clear();
  calculate();

  expectReports(2, "Invalid procedure call or argument");  // once per frame
  calc::IolInputs in;
  in.K = 55;
  in.ALin = in.AL2 = 40;
  // The expected text comes from the formula itself, with the same inputs and no earlier power.
  // The failed root is one entry among the failures of the frame, and the power is still shown.
  const calc::IolFrameResult expected = calc::srkTFrame(calc::LensType::PcIol, 118.4, in, 0);
  EXPECT_EQ(form.lbl[Lbl::PcPower].Caption(), expected.powerText);
  EXPECT_EQ(form.lbl[Lbl::AcPower].Caption(), expected.powerText);
  EXPECT_FALSE(tableEmpty(0));
  EXPECT_FALSE(tableEmpty(1));
}

TEST_F(CalcAvgSdTest, AFailedPowerShowsTheEarlierPowerAndFailedCellsStayEmpty) {
  setStandardEye();
  // 1 − 0.012 × DR is 0: Haigis cannot bring the refraction to the cornea.
  form.txtFld[Fld::DR].setText(QStringLiteral("83.33333333333333"));
  selectFormula("Haigis");
  messages.shown.clear();
  calculate();
  // Each frame reports twice. The first falls back on the earlier power of 0 and hands that on, so
  // the second falls back on 0 as well.
  expectReports(4, "Division by zero");  // the corneal vergence, then the power; twice
  // "0.00" and not the reset text: a failed power is replaced by the earlier one and still
  // written, and the table is then built around it.
  EXPECT_EQ(form.lbl[Lbl::PcPower].Caption(), QStringLiteral("0.00"));
  EXPECT_EQ(form.lbl[Lbl::AcPower].Caption(), QStringLiteral("0.00"));
  EXPECT_EQ(tableColumn(0, IolGrid::colIOL), powersAround(0));

  // An A-constant beyond every lens leaves SRK/T without a power or a single refraction.
  messages.shown.clear();
  form.txtFld[Fld::DR].setText({});
  form.txtFld[Fld::PcAConstant].setText(QStringLiteral("1e308"));
  // Leaves the AC-IOL frame without a result, so all the reports counted below come from one
  // frame.
  form.txtFld[Fld::AcAConstant].setText({});
  selectFormula("SRK/T");
  // The link counts as started by now, so choosing the formula has already calculated and
  // reported. Without clearing here those messages would be counted twice.
  messages.shown.clear();
  calculate();
  expectReports(10, "Overflow");  // the power, then each of the nine refractions
  EXPECT_EQ(form.lbl[Lbl::PcPower].Caption(), QStringLiteral("0.00"));
  EXPECT_EQ(tableColumn(0, IolGrid::colIOL), powersAround(0));
  // Nine empty texts: a refraction that fails leaves its cell blank, while the power beside it is
  // written.
  EXPECT_EQ(tableColumn(0, IolGrid::colREF), std::vector<QString>(9));
  // The target row is coloured after the rows are filled, whether or not their refractions
  // succeeded.
  EXPECT_EQ(form.fgIOL1[0].CellBackColor(IolGrid::rowTarget, 0), calc::kTargetBackColour);
}

TEST(CalcAvgSdEditions, TheFirmsHofferQComputesNothing) {
  // This edition's profile makes the choice of formula come back empty for Hoffer-Q, so no lens
  // frame runs, although the eye and both constants are complete.
  Window w(profiles::VantaroTessel2rimbal);
  w.setStandardEye();
  w.selectFormula("Hoffer-Q");
  w.calculate();
  EXPECT_EQ(w.form.lbl[Lbl::PcPower].Caption(), kReset);
  EXPECT_EQ(w.form.lbl[Lbl::AcPower].Caption(), kReset);
  EXPECT_TRUE(w.tableEmpty(0));
  EXPECT_TRUE(w.tableEmpty(1));
  EXPECT_NE(w.form.lbl[Lbl::AphakicSpectacle].Caption(),
            kReset);  // the rest of the calculation runs
  EXPECT_EQ(w.form.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL),
            QStringLiteral("23.50"));

  // The same eye gives a power with another formula, which shows that the blanks above came from
  // the formula and not from the inputs.
  w.selectFormula("SRK/T");
  w.calculate();
  EXPECT_EQ(w.form.lbl[Lbl::PcPower].Caption(), QStringLiteral("19.98"));
  EXPECT_TRUE(w.messages.shown.empty());
}

TEST(CalcAvgSdEditions, Edition11OffersFourFormulas) {
  Window w(profiles::VantaroTessel);
  std::vector<QString> offered;
  offered.reserve(w.form.cmbFld[Cmb::Formula].ListCount());
  for (int i = 0; i < w.form.cmbFld[Cmb::Formula].ListCount(); ++i)
    offered.push_back(w.form.cmbFld[Cmb::Formula].List(i));
  // The order counts as well, since the list is compared entry by entry. Hoffer-Q and Haigis are
  // not among the choices of this edition.
  EXPECT_EQ(offered, texts({"REGRESSION EMM/AMMETROPIA", "SRK/T", "Binkhorst II", "Holladay"}));
  w.setStandardEye();
  w.selectFormula("Holladay");
  w.calculate();
  EXPECT_EQ(w.form.lbl[Lbl::PcPower].Caption(), QStringLiteral("20.02"));
  EXPECT_EQ(w.form.lbl[Lbl::AcPower].Caption(), QStringLiteral("20.02"));
  EXPECT_TRUE(w.messages.shown.empty());
}

// The operator's road: fields typed and left, readings captured during the scan, a formula chosen.
TEST_F(CalcAvgSdTest, TypedEntriesAndCapturedReadingsGiveTheResults) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.widget()));
  type(form.txtFld[Fld::K1], "44");
  type(form.txtFld[Fld::K2], "7.67");
  type(form.txtFld[Fld::DR], "-1");
  type(form.txtFld[Fld::PcAConstant], "118.4");
  type(form.txtFld[Fld::AcAConstant], "118.4");
  form.txtFld[Fld::Name].SetFocus();
  EXPECT_EQ(form.txtFld[Fld::K2].Text(), QStringLiteral("7.67"));  // not yet calculated
  // This field is formatted when it is left, without waiting for a started link; the K fields keep
  // their typed text until a calculation.
  EXPECT_EQ(form.txtFld[Fld::DR].Text(), QStringLiteral("-1.00"));
  EXPECT_EQ(form.txtFld[Fld::PcAcdConstant].Text(),
            QStringLiteral("5.2"));  // the lens's derived constants

  // Start Scan on an in-memory line; each captured reading is followed by a recalculation.
  auto line = std::make_shared<MemorySerialLine>();
  form.MSComm.setProgramFolder(tempDir.path());
  // Set before the start button is clicked, since opening the port needs the device. The test and
  // the device share the line, so bytes written by the window can be read here.
  form.MSComm.setDeviceFactory(
      [line](const QString& path) { return std::make_unique<MemorySerialDevice>(line, path); });
  form.cmdStartComm.click();
  ASSERT_TRUE(form.bCommStarted);
  ASSERT_EQ(form.cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));
  // Taking the written bytes also empties the record, so the check after the readings covers only
  // what was sent since the start.
  EXPECT_EQ(line->takeWritten(), QByteArray("\x05"));
  const char* readings[][4] = {
      {"3.1012", "3.9", "16.4", "23.4012"},
      {"3.3", "4.1", "16.2", "23.6"},
      {"3.2", "4", "16.3", "23.5"},
  };
  for (int row = 1; row <= 3; ++row) {
    setReading(row, readings[row - 1][0], readings[row - 1][1], readings[row - 1][2],
               readings[row - 1][3]);
    form.fgBR.setTextMatrix(row, 5, QStringLiteral("0,0,0"));
    // The box gets the length of the new reading before the call, and CalcAvgSD then replaces it
    // with the average of the rows filled so far.
    form.txtALX.setText(q(readings[row - 1][3]));
    form.CalcAvgSD();
  }
  // Rewriting K1 with two decimals is the calculation's, not the operator's: the scan goes on.
  EXPECT_EQ(form.cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));
  EXPECT_TRUE(line->takeWritten().isEmpty());
  EXPECT_TRUE(line->open);
  form.cmdStartComm.click();
  EXPECT_EQ(line->takeWritten(), QByteArray("\x04"));
  // No further call is needed: the new formula recalculates from the readings already in the grid.
  selectFormula("SRK/T");

  EXPECT_EQ(form.txtFld[Fld::K1].Text(), QStringLiteral("44.00"));
  EXPECT_EQ(form.lblUnit[0].Caption(), QStringLiteral("D"));
  EXPECT_EQ(form.txtFld[Fld::K2].Text(), QStringLiteral("7.67"));
  EXPECT_EQ(form.lblUnit[1].Caption(), QStringLiteral("mm"));
  // 7.67 mm is about 44.003 D, so the mean with 44 D is slightly above 44 and shows as "44.00".
  // The IOL part reads K back from this caption, which is why the expected aphakic powers below
  // are computed with exactly 44.
  EXPECT_EQ(form.lbl[Lbl::MeanK].Caption(), QStringLiteral("44.00"));
  EXPECT_EQ(form.fgBR.TextMatrix(1, ReadingGrid::colACD), QStringLiteral("3.10"));
  EXPECT_EQ(form.fgBR.TextMatrix(1, ReadingGrid::colAL), QStringLiteral("23.40"));
  EXPECT_EQ(form.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colACD), QStringLiteral("3.20"));
  EXPECT_EQ(form.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL), QStringLiteral("23.50"));
  EXPECT_EQ(form.fgBR.TextMatrix(ReadingGrid::rowSD, ReadingGrid::colAL), QStringLiteral("0.10"));
  // Row 2 holds the longest length, 23.60, and row 1 the shortest, 23.40, so these two rows carry
  // the marks.
  EXPECT_EQ(form.fgBR.CellForeColor(2, 4), calc::kHighMarkColour);
  EXPECT_EQ(form.fgBR.CellForeColor(1, 4), calc::kLowMarkColour);
  EXPECT_EQ(form.txtALX.Text(), QStringLiteral("23.50"));
  EXPECT_EQ(form.lbl[Lbl::AphakicSpectacle].Caption(), calc::aphakicPowers(23.5, 44).spectacleText);
  EXPECT_EQ(form.lblFld[LblFld::AphakicContact].Caption(),
            calc::aphakicPowers(23.5, 44).contactLensText);
  EXPECT_EQ(form.lblName[LblName::PcPowerCaption].Caption(), QStringLiteral("Ammetropia IOL :"));
  EXPECT_EQ(form.lbl[Lbl::PcPower].Caption(), QStringLiteral("21.41"));
  EXPECT_EQ(form.lbl[Lbl::AcPower].Caption(), QStringLiteral("21.41"));
  for (int lens = 0; lens < 2; ++lens) {
    EXPECT_EQ(tableColumn(lens, IolGrid::colIOL), powersAround(21.5));
    EXPECT_EQ(form.fgIOL1[lens].TextMatrix(IolGrid::rowTarget, IolGrid::colREF),
              QStringLiteral("-1.07"));
  }

  selectFormula("Haigis");
  EXPECT_TRUE(form.lblA0[0].Visible());
  EXPECT_TRUE(form.lblA0[0].Caption().startsWith(QStringLiteral("a0 : 1.526928")));
  // Haigis also takes the mean ACD from the AVG row, here 3.20 as in the standard eye, so the
  // power equals the one that eye gets for a desired refraction of -1.00.
  EXPECT_EQ(form.lbl[Lbl::PcPower].Caption(), QStringLiteral("22.38"));
  EXPECT_EQ(form.fgIOL1[0].TextMatrix(IolGrid::rowTarget, IolGrid::colIOL),
            QStringLiteral("22.50"));
  EXPECT_EQ(form.fgIOL1[0].TextMatrix(IolGrid::rowTarget, IolGrid::colREF),
            QStringLiteral("-1.09"));
  EXPECT_TRUE(messages.shown.empty());
}

// A reading captured from probe frames: the K fields already carry two decimals, so the
// recalculation after each frame leaves the scan running until the capture.
TEST_F(CalcAvgSdTest, ACapturedReadingGivesTheIolResults) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.widget()));
  form.cmbFld[Cmb::EyeType].setText(QStringLiteral("Normal"));
  type(form.txtFld[Fld::K1], "44.00");
  type(form.txtFld[Fld::K2], "44.00");
  type(form.txtFld[Fld::PcAConstant], "118.4");
  type(form.txtFld[Fld::AcAConstant], "118.4");
  form.txtFld[Fld::Name].SetFocus();
  selectFormula("Hoffer-Q");

  auto line = std::make_shared<MemorySerialLine>();
  form.MSComm.setProgramFolder(tempDir.path());
  form.MSComm.setDeviceFactory(
      [line](const QString& path) { return std::make_unique<MemorySerialDevice>(line, path); });
  form.cmdStartComm.click();
  ASSERT_TRUE(form.bCommStarted);
  // Echoes at samples 40, 120 and 300 of a normal eye: ACD 3.096, AL 23.22. The fifth frame is
  // the first reading; the sixth, the second, is calculated with the first one's axial length.
  QByteArray frame(511, '\0');
  for (int start : {40, 120, 300}) frame.replace(start, 3, QByteArray(3, char(255)));
  // Position 510 takes the status byte 5, and the byte 3 appended after it closes the frame at 512
  // bytes.
  frame[510] = 5;
  frame += char(3);
  for (int n = 0; n < 6; ++n) {
    line->inject(frame);
    // The timer is fired by hand after each frame, so the frames are read one at a time and the
    // test does not depend on real time.
    form.tmrMain.fire();
  }
  ASSERT_EQ(form.fgBR.TextMatrix(2, ReadingGrid::colAL), QStringLiteral("23.22"));
  EXPECT_EQ(form.cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));

  EXPECT_EQ(form.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colACD), QStringLiteral("3.10"));
  EXPECT_EQ(form.txtALX.Text(), QStringLiteral("23.22"));
  EXPECT_EQ(form.lbl[Lbl::MeanK].Caption(), QStringLiteral("44.00"));
  for (int lens = 0; lens < 2; ++lens) {
    EXPECT_EQ(form.lbl[lens == 0 ? 8 : 10].Caption(), QStringLiteral("20.86"));
    // The power of 20.86 is rounded to the nearest half dioptre, so the table is centred on 21.00
    // and the target row, with a slightly stronger lens, shows -0.10.
    EXPECT_EQ(tableColumn(lens, IolGrid::colIOL), powersAround(21));
    EXPECT_EQ(tableColumn(lens, IolGrid::colREF),
              texts({"1.26", "0.93", "0.59", "0.25", "-0.10", "-0.45", "-0.80", "-1.16", "-1.52"}));
  }
  selectFormula("Haigis");  // with the reading's ACD
  EXPECT_EQ(form.lbl[Lbl::PcPower].Caption(), QStringLiteral("21.95"));
  EXPECT_EQ(form.fgIOL1[0].TextMatrix(IolGrid::rowTarget, IolGrid::colREF),
            QStringLiteral("-0.03"));
  EXPECT_TRUE(messages.shown.empty());
  // Stops the scan while the window and the line are still there.
  form.cmdStartComm.click();
}

// ---- The results shown belong to the axial length the box shows ----------------------------

// A window of edition 2.0E after a scan of ten different readings: K 44.00 D, both A-constants
// 118.4, a desired refraction of -0.50, the formula selected before the scan.
class ShownAxialLength : public ::testing::TestWithParam<calc::IolFormula> {
 protected:
  // Everything is entered before the scan starts, so the calculations during the scan already use
  // it. A failed ASSERT in here keeps the test body from running.
  void SetUp() override {
    setAppTitle(f.profile().sAppTitle);
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.widget()));
    f.cmbFld[Cmb::EyeType].setText(QStringLiteral("Normal"));
    const std::pair<int, const char*> fields[] = {{Fld::K1, "44.00"},
                                                  {Fld::K2, "44.00"},
                                                  {Fld::DR, "-0.50"},
                                                  {Fld::PcAConstant, "118.4"},
                                                  {Fld::AcAConstant, "118.4"}};
    for (auto [index, text] : fields) f.txtFld[index].setText(q(text));
    f.cmbFld[Cmb::Formula].setText(calc::iolFormulaListText(GetParam()));
    w.start();
    w.receive(acqtest::scanOfTenReadings());
    // The tenth reading ends the scan by itself, which the button shows by offering the start
    // again.
    ASSERT_EQ(f.cmdStartComm.Caption(), QStringLiteral("&Start Scan"));
    ASSERT_EQ(f.nReading, 10);
  }
  void expectResultsForTheShownAxialLength(const char* after) {
    SCOPED_TRACE(after);
    SCOPED_TRACE(f.txtALX.Text().toStdString());
    // A guard: without a computed power the comparison below would say nothing about the axial
    // length used.
    ASSERT_NE(f.lbl[Lbl::PcPower].Caption(), kReset);
    // Compares all that the window shows with a fresh calculation from the values now in its
    // fields, so results left over from another axial length stand out.
    EXPECT_EQ(calctest::shownResults(f), calctest::resultsForTheShownValues(f));
    EXPECT_EQ(w.reportCount(), 0);
  }

  acqtest::WindowOnMemoryLine w;
  // Has to be declared after w, because it refers to the form that w owns.
  frmPatn& f = *w.form;
};

TEST_P(ShownAxialLength, AfterTheScanTheResultsAreThoseOfTheAverage) {
  EXPECT_EQ(f.txtALX.Text(), f.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL));
  // The average must differ from the first reading, or results calculated for that reading would
  // pass as those of the average.
  EXPECT_NE(f.txtALX.Text(), f.fgBR.TextMatrix(1, ReadingGrid::colAL));
  expectResultsForTheShownAxialLength("scan");
}

TEST_P(ShownAxialLength, EachHandlerLeavesTheResultsOfTheShownAxialLength) {
  struct Case {
    const char* handler;
    std::function<void()> act;
    // A function and not a text, because several actions change the average or the row and the
    // expected value must be read afterwards.
    std::function<QString()> box;  // what the box shows afterwards
  };
  const auto rowAl = [this](int row) {
    return [this, row] { return f.fgBR.TextMatrix(row, ReadingGrid::colAL); };
  };
  const Case cases[] = {
      {"a reading row selected",
       [this] {
         QTest::mouseClick(f.fgBR.table()->viewport(), Qt::LeftButton, {},
                           calctest::cellCentre(f.fgBR, 3, ReadingGrid::colACD));
       },
       rowAl(3)},
      {"the AVG row selected",
       [this] {
         QTest::mouseClick(f.fgBR.table()->viewport(), Qt::LeftButton, {},
                           calctest::cellCentre(f.fgBR, ReadingGrid::rowAVG, ReadingGrid::colLT));
       },
       rowAl(ReadingGrid::rowAVG)},
      {"a reading cell edited",
       [this] {
         QTest::mouseClick(f.fgBR.table()->viewport(), Qt::LeftButton, {},
                           calctest::cellCentre(f.fgBR, 2, ReadingGrid::colACD));
         // The first key both opens the editor and is its first character, so with the keys that
         // follow the entry is "2.5". The editor has the focus from then on, which is why those
         // keys go to the focus widget and not to the table.
         QTest::keyClick(f.fgBR.table(), Qt::Key_2);  // opens the cell editor
         QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(".5"));
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         processEvents();  // Enter also moves on to the next control
         ASSERT_EQ(f.fgBR.TextMatrix(2, ReadingGrid::colACD), QStringLiteral("2.50"));
       },
       rowAl(2)},
      {"a reading measured again",
       [this] {
         QTest::mouseClick(f.fgBR.table()->viewport(), Qt::LeftButton, {},
                           calctest::cellCentre(f.fgBR, 4, ReadingGrid::colVIT));
         QTest::keyClick(f.fgBR.table(), Qt::Key_Delete);
         // Deleting a reading starts the link again for that row; if the timer were off, the
         // frames sent next would not be read.
         ASSERT_TRUE(f.tmrMain.Enabled());
         // The last echo lies at 310, unlike the 300 used elsewhere in these tests, so 23.99 can
         // only come from the new measurement. As with a first reading, five equal frames are
         // sent, and the scan stops by itself afterwards.
         w.receive(acqtest::repeated(acqtest::FrameBytes::withEchoes({40, 120, 310}).status(5), 5));
         ASSERT_EQ(f.fgBR.TextMatrix(4, ReadingGrid::colAL), QStringLiteral("23.99"));
         ASSERT_EQ(f.cmdStartComm.Caption(), QStringLiteral("&Start Scan"));
       },
       rowAl(ReadingGrid::rowAVG)},
      {"an axial length typed and left",
       [this] {
         f.txtALX.SetFocus();
         processEvents();
         ASSERT_TRUE(f.txtALX.hasFocus());
         QTest::keyClick(f.txtALX.widget(), Qt::Key_Home);
         // Home followed by Shift+End selects the whole text, so the typed value replaces it
         // instead of being added to it.
         QTest::keyClick(f.txtALX.widget(), Qt::Key_End, Qt::ShiftModifier);
         QTest::keyClicks(f.txtALX.widget(), QStringLiteral("24.1"));
         ASSERT_EQ(f.txtALX.Text(), QStringLiteral("24.1"));
         // Leaving the box recalculates, and since the grid holds readings their average takes the
         // place of the typed 24.1.
         f.txtFld[Fld::Name].SetFocus();
         processEvents();
       },
       rowAl(ReadingGrid::rowAVG)},
  };
  for (const Case& c : cases) {
    // The actions run one after another in the same window, so each starts from the grid and the
    // selection that the one before left.
    c.act();
    EXPECT_EQ(f.txtALX.Text(), c.box()) << c.handler;
    expectResultsForTheShownAxialLength(c.handler);
  }
}

// Runs both tests above once per formula, with a name made from the formula so that a failure
// shows which one it was.
INSTANTIATE_TEST_SUITE_P(EveryFormula, ShownAxialLength,
                         ::testing::ValuesIn(calctest::kEveryFormula), calctest::formulaTestName);

// With no reading the box keeps its axial length, and the formulas that take more decimals than
// the box shows still get them.
TEST_F(CalcAvgSdTest, AnAxialLengthWithoutReadingsKeepsItsDecimals) {
  setStandardEye();
  // With a reading in the grid its average would replace the box and the extra decimal would be
  // lost.
  clearReadings();
  selectFormula("SRK/T");
  form.txtALX.setText(QStringLiteral("23.456"));
  calculate();
  EXPECT_EQ(form.txtALX.Text(), QStringLiteral("23.46"));
  calc::IolInputs in;
  in.K = 44;
  // CalcAvgSD remembers the value it found together with the text it wrote, here 23.456 and
  // "23.46". As long as the box still shows that text, the formulas get 23.456 as ALin, while AL2
  // is read from the box as 23.46.
  in.ALin = 23.456;
  in.AL2 = 23.46;
  EXPECT_EQ(form.lbl[Lbl::PcPower].Caption(),
            calc::srkTFrame(calc::LensType::PcIol, 118.4, in, 0).powerText);
}

// In edition 1.1 a K typed during a scan does not stop it: the frames recalculated while the
// operator types leave the field as typed, and leaving it gives the two decimals.
TEST(CalcAvgSdEdition11, KTypedDuringAScanEndsAsTyped) {
  acqtest::WindowOnMemoryLine w(profiles::VantaroTessel);
  frmPatn& f = *w.form;
  setAppTitle(f.profile().sAppTitle);
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.widget()));
  f.cmbFld[Cmb::EyeType].setText(QStringLiteral("Normal"));
  f.txtFld[Fld::K2].setText(QStringLiteral("44.00"));
  for (int i : {Fld::PcAConstant, Fld::AcAConstant}) f.txtFld[i].setText(QStringLiteral("118.4"));
  f.cmbFld[Cmb::Formula].setText(QStringLiteral("Holladay"));
  const QByteArray frame = acqtest::FrameBytes::withEchoes({40, 120, 300}).status(5);
  w.start();
  w.receive(acqtest::repeated(frame, 6));

  f.txtFld[Fld::K1].SetFocus();
  processEvents();
  QString typed;
  // A frame arrives after every key, so a recalculation runs on each partial entry. The first "4"
  // alone lies outside both K ranges and would be rewritten as "0.00" if Calc_K did not spare the
  // field that has the focus.
  for (QChar key : QStringLiteral("43.5")) {
    QTest::keyClick(f.txtFld[Fld::K1].widget(), key.toLatin1());
    typed += key;
    w.receive(frame);
    EXPECT_EQ(f.txtFld[Fld::K1].Text(), typed);
  }
  EXPECT_EQ(f.cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));

  f.txtFld[Fld::Name].SetFocus();
  processEvents();
  EXPECT_EQ(f.txtFld[Fld::K1].Text(), QStringLiteral("43.50"));
  // The mean of 43.50 and 44.00, calculated once the field was left.
  EXPECT_EQ(f.lbl[Lbl::MeanK].Caption(), QStringLiteral("43.75"));
  calc::IolInputs in;
  in.K = 43.75;
  in.ALin = in.AL2 = mGet_Double(f.txtALX.Text());
  // All frames are the same, so the average equals each reading however many were captured while
  // typing.
  ASSERT_EQ(f.txtALX.Text(), QStringLiteral("23.22"));
  EXPECT_EQ(f.lbl[Lbl::PcPower].Caption(),
            calc::holladayFrame(calc::LensType::PcIol, 118.4, in, 0).powerText);
  EXPECT_EQ(w.reportCount(), 0);
  f.cmdStartComm.click();
}

}  // namespace
