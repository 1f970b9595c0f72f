// Tests that no result outlives its inputs: every handler that empties readings, the axial length
// box, K or an A-constant leaves each result as the values then shown give it.
#include "app/acquisition/acquisition_test_support.h"
#include "app/calc/shown_results_test_support.h"
#include "app/frm_patn.h"
#include "calc/iol_formulas.h"
#include "platform/forms/system_colors.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QString kReset = QStringLiteral("00.00");

void processEvents() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Whether the colour graph shows a trace that leaves the base line.
bool graphShowsATrace(const frmPatn& f) {
  const QImage& image = f.Picture1.image();
  const int baseLine = int(std::lround(f.Picture1.toPixels(0, 20).y()));
  for (int y = 0; y < baseLine - 2; ++y)
    for (int x = 0; x < image.width(); ++x)
      if (toOleColor(image.pixelColor(x, y)) == OleColors::kGreen) return true;
  return false;
}

// The two screens every case starts from, with every result computed: K 44.51 and 44.00 D and
// both A-constants 118.4, the formula of the test, and
// - a scan of ten readings of a normal eye with reading row 3 selected: its axial length beside
//   the box and in it, its A-scan in the graph;
// - no reading, after the link has been started and stopped, and the axial length 23.50 typed
//   with the empty row 1 selected.
enum class Screen { Scanned, TypedAxialLength };

struct ComputedScreen {
  acqtest::WindowOnMemoryLine w;
  frmPatn& f = *w.form;

  void arrange(calc::IolFormula formula, Screen screen) {
    setAppTitle(f.profile().sAppTitle);
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.widget()));
    f.cmbFld[Cmb::EyeType].setText(QStringLiteral("Normal"));
    f.txtFld[Fld::K1].setText(QStringLiteral("44.51"));
    f.txtFld[Fld::K2].setText(QStringLiteral("44.00"));
    for (int i : {Fld::PcAConstant, Fld::AcAConstant}) f.txtFld[i].setText(QStringLiteral("118.4"));
    f.cmbFld[Cmb::Formula].setText(calc::iolFormulaListText(formula));
    w.start();
    if (screen == Screen::Scanned) {
      w.receive(acqtest::scanOfTenReadings());
      ASSERT_EQ(f.nReading, 10);
      ASSERT_EQ(f.cmdStartComm.Caption(), QStringLiteral("&Start Scan"));
      QTest::mouseClick(f.fgBR.table()->viewport(), Qt::LeftButton, {},
                        calctest::cellCentre(f.fgBR, 3, ReadingGrid::colACD));
      ASSERT_EQ(f.fgBR.Row(), 3);
      ASSERT_FALSE(f.lbl[Lbl::AL].Caption().isEmpty());
      ASSERT_EQ(f.txtALX.Text(), f.lbl[Lbl::AL].Caption());
      ASSERT_NE(f.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL), QStringLiteral("0.00"));
      ASSERT_TRUE(graphShowsATrace(f));
    } else {
      f.cmdStartComm.click();
      QTest::mouseClick(f.fgBR.table()->viewport(), Qt::LeftButton, {},
                        calctest::cellCentre(f.fgBR, 1, ReadingGrid::colACD));
      ASSERT_EQ(f.fgBR.Row(), 1);
      f.txtALX.SetFocus();
      processEvents();
      QTest::keyClicks(f.txtALX.widget(), QStringLiteral("23.50"));
      f.txtFld[Fld::Name].SetFocus();
      processEvents();
      ASSERT_EQ(f.txtALX.Text(), QStringLiteral("23.50"));
      // Haigis without an ACD reading.
      if (formula == calc::IolFormula::Haigis) {
        ASSERT_EQ(f.lbl[Lbl::PcPower].Caption(), QStringLiteral("18.34"));
      }
    }
    ASSERT_NE(f.lbl[Lbl::PcPower].Caption(), kReset);
    ASSERT_NE(f.lbl[Lbl::AphakicSpectacle].Caption(), kReset);
    ASSERT_EQ(calctest::shownResults(f), calctest::resultsForTheShownValues(f));
    w.messages.shown.clear();
  }

  // Empties a field as the operator does: the whole text selected, then Backspace. The focus
  // stays in the field.
  void clearByTyping(TextBox& box) {
    box.SetFocus();
    processEvents();
    ASSERT_TRUE(box.hasFocus());
    QTest::keyClick(box.widget(), Qt::Key_Home);
    QTest::keyClick(box.widget(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(box.widget(), Qt::Key_Backspace);
    ASSERT_EQ(box.Text(), QString());
  }
};

struct Case {
  const char* handler;
  std::function<void(ComputedScreen&)> act;
  enum Readings { Kept, OneEmptied, AllEmptied } readings;
  int boxes;  // message boxes the handler shows
};

const Case kCases[] = {
    {"Refresh", [](ComputedScreen& s) { QTest::mouseClick(s.f.cmdClear.widget(), Qt::LeftButton); },
     Case::AllEmptied, 0},
    {"Start in continuous mode",
     [](ComputedScreen& s) {
       QTest::mouseClick(s.f.cmdStartComm.widget(), Qt::LeftButton);
       ASSERT_TRUE(s.f.MSComm.PortOpen());
     },
     Case::AllEmptied, 0},
    {"Start with no device behind the port, then Stop",
     [](ComputedScreen& s) {
       s.w.line->present = false;
       QTest::mouseClick(s.f.cmdStartComm.widget(), Qt::LeftButton);
       ASSERT_FALSE(s.f.MSComm.PortOpen());
       QTest::mouseClick(s.f.cmdStartComm.widget(), Qt::LeftButton);
       ASSERT_EQ(s.f.cmdStartComm.Caption(), QStringLiteral("&Start Scan"));
     },
     Case::AllEmptied, 2},
    {"the eye switch",
     [](ComputedScreen& s) {
       QTest::mouseClick(s.f.cmdEye.widget(), Qt::LeftButton);
       ASSERT_EQ(s.f.cmdEye.Caption(), QStringLiteral("&Left(OS)"));
     },
     Case::AllEmptied, 1},
    {"Delete on the selected reading",
     [](ComputedScreen& s) {
       QTest::keyClick(s.f.fgBR.table(), Qt::Key_Delete);
       ASSERT_EQ(s.f.nMeasureRow, s.f.fgBR.Row());
     },
     Case::OneEmptied, 0},
    {"De-Freeze on the selected reading",
     [](ComputedScreen& s) {
       QTest::mouseClick(s.f.cmdFREEZEDE.widget(), Qt::LeftButton);
       ASSERT_EQ(s.f.nMeasureRow, s.f.fgBR.Row());
     },
     Case::OneEmptied, 0},
    {"K1 emptied by typing", [](ComputedScreen& s) { s.clearByTyping(s.f.txtFld[Fld::K1]); },
     Case::Kept, 0},
    {"K2 emptied by typing", [](ComputedScreen& s) { s.clearByTyping(s.f.txtFld[Fld::K2]); },
     Case::Kept, 0},
    {"the PC-IOL A-constant emptied by typing",
     [](ComputedScreen& s) { s.clearByTyping(s.f.txtFld[Fld::PcAConstant]); }, Case::Kept, 0},
    {"the AC-IOL A-constant emptied by typing",
     [](ComputedScreen& s) { s.clearByTyping(s.f.txtFld[Fld::AcAConstant]); }, Case::Kept, 0},
    {"the axial length box emptied by typing",
     [](ComputedScreen& s) { s.clearByTyping(s.f.txtALX); }, Case::Kept, 0},
};

class EmptiedInputs : public ::testing::TestWithParam<calc::IolFormula> {};

TEST_P(EmptiedInputs, EveryResultFollowsTheValuesLeftOnTheScreen) {
  for (const Screen screen : {Screen::Scanned, Screen::TypedAxialLength}) {
    SCOPED_TRACE(screen == Screen::Scanned ? "after a scan" : "axial length typed");
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.handler);
      ComputedScreen s;
      s.arrange(GetParam(), screen);
      if (HasFatalFailure()) return;
      const QImage graphBefore = s.f.Picture1.image();

      c.act(s);
      if (HasFatalFailure()) return;
      frmPatn& f = s.f;
      EXPECT_EQ(calctest::shownResults(f), calctest::resultsForTheShownValues(f));
      EXPECT_EQ(s.w.reportCount(), c.boxes);
      if (c.readings == Case::Kept) {
        EXPECT_TRUE(f.Picture1.image() == graphBefore);
      } else {
        // Neither the selected reading's stored A-scan nor the live frame stays, and no redraw
        // brings one back.
        EXPECT_FALSE(graphShowsATrace(f));
        EXPECT_TRUE(std::all_of(f.bytScan.begin(), f.bytScan.end(), [](auto v) { return v == 0; }));
        EXPECT_EQ(f.fgBR.TextMatrix(f.fgBR.Row(), ReadingGrid::colData), QString());
      }
      if (c.readings == Case::AllEmptied) {
        EXPECT_EQ(mGet_Double(f.txtALX.Text()), 0) << f.txtALX.Text().toStdString();
        EXPECT_EQ(f.lbl[Lbl::PcPower].Caption(), kReset);
        EXPECT_EQ(f.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL),
                  QStringLiteral("0.00"));
      }
      f.tmrMain.setEnabled(false);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFormula, EmptiedInputs, ::testing::ValuesIn(calctest::kEveryFormula),
                         calctest::formulaTestName);

}  // namespace
