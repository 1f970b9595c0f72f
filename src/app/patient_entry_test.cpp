// Tests of the patient, eye and lens-constant entry of the main window, on its real widgets.
#include "app/acquisition/acquisition_test_support.h"
#include "app/frm_patn.h"
#include "platform/forms/message_service.h"
#include "platform/forms/paste_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives the real main window through its entry handlers and checks the texts, captions and
// markers they leave. Scripted messages stand in for the message boxes and must outlive the
// window, so they are declared before it, as is the temporary directory it is given. Some tests
// call a handler directly, while others type, paste or move the focus so that the event wiring is
// exercised too. EyeSwitchTest builds on the same fixture with a filled window, and two tests
// build their own window because they need a scan or another edition.
class PatientEntryTest : public ::testing::Test {
 protected:
  QTemporaryDir tempDir;
  ScriptedMessages messages;
  frmPatn form{profiles::VantaroTessel2E, tempDir.path()};

  void SetUp() override {
    form.Show();
    // Drops whatever opening the window reported, so that a test counts its own messages alone.
    messages.shown.clear();
  }

  // Setting the combo's text also runs cmbFld_Click, which writes the velocities.
  void selectEyeType(const char* type) {
    form.cmbFld[Cmb::EyeType].setText(QString::fromLatin1(type));
  }
  // Calls the handler without moving the focus, so no other field is validated on the way. The
  // handler leaves cancel unused.
  void validate(int index) {
    bool cancel = false;
    form.txtFld_Validate(index, cancel);
  }
  // Types into a field through its key filter, as the operator does.
  void type(int index, const char* keys) {
    // The keys go to the focused widget, so txtFld_KeyPress sees each one before the text changes.
    form.txtFld[index].SetFocus();
    QTest::keyClicks(form.txtFld[index].widget(), QString::fromLatin1(keys));
  }
};

// An eye type, the texts expected in the three velocity boxes, and whether the operator may then
// type in them.
struct VelocityCase {
  const char* eyeType;
  const char* vitreous;
  const char* lens;
  const char* average;
  bool enabled;
};

// All cases run on one window in the listed order, so each also shows that the previous type's
// velocities are replaced. The closing "Normal" has to stay behind "Manual" to prove that the
// boxes are locked again.
TEST_F(PatientEntryTest, EyeTypeWritesItsVelocities) {
  const VelocityCase cases[] = {
      {"Normal", "1532", "1641", "1548", false},
      {"Mid Cataract", "1532", "1639", "1547", false},
      {"Moderate Cat", "1532", "1629", "1546", false},
      {"Dense Cat", "1532", "1619", "1544", false},
      {"Aphakic", "1532", "0", "1532", false},
      {"Pseudo(PMMA)", "1532", "2718", "1689", false},
      {"Pseudo(Silicon)", "1532", "1486", "1527", false},
      {"Pseudo(Acrylic)", "1532", "2200", "1621", false},
      {"Manual", "", "", "", true},
      {"Normal", "1532", "1641", "1548", false},  // after "Manual": disabled again
  };
  for (const VelocityCase& c : cases) {
    SCOPED_TRACE(c.eyeType);
    selectEyeType(c.eyeType);
    EXPECT_EQ(form.txtFld[Fld::VitreousVelocity].Text(), QString::fromLatin1(c.vitreous));
    EXPECT_EQ(form.txtFld[Fld::LensVelocity].Text(), QString::fromLatin1(c.lens));
    EXPECT_EQ(form.txtFld[Fld::AverageVelocity].Text(), QString::fromLatin1(c.average));
    // Fields 7 to 9 are the three velocity boxes.
    for (int i = 7; i <= 9; ++i) EXPECT_EQ(form.txtFld[i].Enabled(), c.enabled) << i;
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PatientEntryTest, FormulaSelectionHidesTheHaigisLabels) {
  // The labels are shown by hand first; if they were hidden already, the test would pass without
  // the handler doing anything.
  for (int lens = 0; lens < 2; ++lens) {
    form.lblA0[lens].setVisible(true);
    form.lblA1[lens].setVisible(true);
    form.lblA2[lens].setVisible(true);
  }
  // The handler hides them only for a profile with bHaigis set.
  form.cmbFld[Cmb::Formula].setText(QStringLiteral("SRK/T"));
  for (int lens = 0; lens < 2; ++lens) {
    EXPECT_FALSE(form.lblA0[lens].Visible());
    EXPECT_FALSE(form.lblA1[lens].Visible());
    EXPECT_FALSE(form.lblA2[lens].Visible());
  }
}

// Text in the field before it is left, text after, and the caption expected above both lens
// powers.
struct RefractionCase {
  const char* typed;
  const char* shown;
  const char* caption;
};

// The limits belong to the range: 9.99 is kept, while 10 is reset to "0" and then rewritten as
// "0.00". The caption is chosen from the value before that reset, and a value out of range gets
// the emmetropia one. Empty text and "abc" both read as 0.
TEST_F(PatientEntryTest, DesiredRefractionIsCheckedWhenLeft) {
  const RefractionCase cases[] = {
      {"9.99", "9.99", "Ammetropia IOL :"},   {"10", "0.00", "Emmetropia IOL :"},
      {"-9.99", "-9.99", "Ammetropia IOL :"}, {"", "0.00", "Emmetropia IOL :"},
      {"-10", "0.00", "Emmetropia IOL :"},    {"-1.5", "-1.50", "Ammetropia IOL :"},
      {"0", "0.00", "Emmetropia IOL :"},      {"abc", "0.00", "Emmetropia IOL :"},
  };
  for (const RefractionCase& c : cases) {
    SCOPED_TRACE(c.typed);
    form.txtFld[Fld::DR].setText(QString::fromLatin1(c.typed));
    validate(6);
    EXPECT_EQ(form.txtFld[Fld::DR].Text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(form.lblName[LblName::PcPowerCaption].Caption(), QString::fromLatin1(c.caption));
    EXPECT_EQ(form.lblName[LblName::AcPowerCaption].Caption(), QString::fromLatin1(c.caption));
  }
  // A value out of range is replaced silently, without a message box.
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PatientEntryTest, LeavingAnAConstantDerivesItsLens) {
  form.txtFld[Fld::PcAConstant].setText(QStringLiteral("118"));
  form.txtFld[Fld::PcAcdConstant].setText(QStringLiteral("9"));
  // Field 11 is the ACD constant. Leaving it runs acdconst, which overwrites the typed 9 with the
  // 4.97 that belongs to the A constant 118.
  validate(11);  // an ACD-constant typed by hand is replaced at once
  EXPECT_EQ(form.txtFld[Fld::PcSurgeonFactor].Text(), QStringLiteral("1.22"));
  EXPECT_EQ(form.txtFld[Fld::PcAcdConstant].Text(), QStringLiteral("4.97"));

  // Leaving field 12 skips acdconst; otherwise the 3 would turn back into 1.22.
  form.txtFld[Fld::PcSurgeonFactor].setText(QStringLiteral("3"));
  validate(12);  // a surgeon factor only recomputes
  EXPECT_EQ(form.txtFld[Fld::PcSurgeonFactor].Text(), QStringLiteral("3"));
}

struct KeyCase {
  const char* typed;
  const char* result;
};

// The field holds 5 characters, of which 2 are left for the whole part, so "12345" stops at "12".
// In "-4e4" the minus sign and the letter are refused and the digits around them join to "44".
// Decimals are limited by the length of the box alone, which lets "7.512" through.
TEST_F(PatientEntryTest, K1TakesTwoDigitsAPointAndDecimals) {
  const KeyCase cases[] = {
      {"434", "43"},      {"43.25", "43.25"}, {"4.3.2", "4.32"}, {"-4e4", "44"},
      {"7.512", "7.512"}, {"ab", ""},         {"12345", "12"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.typed);
    // Emptied by the program before each case, so that the result comes from the typed keys alone.
    form.txtFld[Fld::K1].setText({});
    type(3, c.typed);
    EXPECT_EQ(form.txtFld[Fld::K1].Text(), QString::fromLatin1(c.result));
  }
  // With the two digits selected a digit replaces them.
  form.txtFld[Fld::K2].setText(QStringLiteral("43"));
  // Focus comes before the selection because gaining it runs txtFld_GotFocus, which makes a
  // selection of its own.
  form.txtFld[Fld::K2].SetFocus();
  form.txtFld[Fld::K2].setSelStart(0);
  // The length has to be exactly 2, the limit of the whole part; with one character selected the
  // filter would refuse the digit.
  form.txtFld[Fld::K2].setSelLength(2);
  QTest::keyClicks(form.txtFld[Fld::K2].widget(), QStringLiteral("5"));
  EXPECT_EQ(form.txtFld[Fld::K2].Text(), QStringLiteral("5"));
}

// A constant's marker is Label10 at its field number less 10. Markers 0 to 2 belong to the PC
// frame and 3 to 5 to the AC frame, and typing hides the others of the same frame only.
TEST_F(PatientEntryTest, TheMarkerFollowsTheLensConstantTyped) {
  type(10, "1");
  EXPECT_TRUE(form.Label10[0].Visible());
  EXPECT_FALSE(form.Label10[1].Visible());
  EXPECT_FALSE(form.Label10[2].Visible());

  // 15 - 10 gives marker 5, and the hiding loop runs from 3 to 5, so marker 0 is not touched.
  type(15, "1");
  EXPECT_TRUE(form.Label10[5].Visible());
  EXPECT_TRUE(form.Label10[0].Visible());  // the PC frame keeps its marker

  // Marker 2 is still hidden, so the handler clears 0 to 2 before showing it.
  type(12, "1");
  EXPECT_FALSE(form.Label10[0].Visible());
  EXPECT_FALSE(form.Label10[1].Visible());
  EXPECT_TRUE(form.Label10[2].Visible());
  EXPECT_TRUE(form.Label10[5].Visible());  // the AC frame's marker stays as it was
  EXPECT_FALSE(form.Label10[3].Visible());
  EXPECT_FALSE(form.Label10[4].Visible());
}

// Fills what the eye switch should empty, plus the patient's name, which it should keep, so that
// anything left over or lost shows up.
class EyeSwitchTest : public PatientEntryTest {
 protected:
  void SetUp() override {
    // The base has to run first: it shows the window and clears the messages of opening it.
    PatientEntryTest::SetUp();
    // K1, K2, the desired refraction and the six lens constants. Fields 7 to 9 are left out
    // because the eye type fills them.
    for (int i : {3, 4, 6, 10, 11, 12, 13, 14, 15}) form.txtFld[i].setText(QStringLiteral("7"));
    form.txtFld[Fld::Name].setText(QStringLiteral("Jane"));
    form.txtALX.setText(QStringLiteral("23.22"));
    selectEyeType("Normal");
    // Ten reading rows, then AVG in row 11 and SD in row 12. Each cell holds its own position, so
    // "4.4" is row 4, column 4.
    for (int row = 1; row <= 12; ++row)
      for (int col = 1; col <= 5; ++col)
        form.fgBR.setTextMatrix(row, col, QStringLiteral("%1.%2").arg(row).arg(col));
  }
};

// The handler returns on Cancel before its first change, so the caption, fields, eye type and
// readings must all be as SetUp left them.
TEST_F(EyeSwitchTest, CancelChangesNothing) {
  messages.answers = {MsgBoxResult::vbCancel};
  const QString caption = form.cmdEye.Caption();
  form.cmdEye_Click();

  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            QStringLiteral("Please Generate Report Before Going to Next Eye or  Else Ignore,Data "
                           "will be lost"));
  EXPECT_EQ(messages.shown[0].buttons, MsgBoxStyle::vbOKCancel);
  EXPECT_EQ(messages.shown[0].title, QStringLiteral("Vantaro Tessel2E"));
  EXPECT_EQ(form.cmdEye.Caption(), caption);
  EXPECT_EQ(form.txtFld[Fld::K1].Text(), QStringLiteral("7"));
  EXPECT_EQ(form.txtALX.Text(), QStringLiteral("23.22"));
  EXPECT_EQ(form.cmbFld[Cmb::EyeType].Text(), QStringLiteral("Normal"));
  EXPECT_EQ(form.fgBR.TextMatrix(4, ReadingGrid::colAL), QStringLiteral("4.4"));
}

TEST_F(EyeSwitchTest, OkEmptiesTheEyeAndGoesToTheOtherSide) {
  // One answer for each of the two clicks below.
  messages.answers = {MsgBoxResult::vbOK, MsgBoxResult::vbOK};
  // The handler compares the exact caption, so the starting side is set here and not taken from
  // the window's default.
  form.cmdEye.setCaption(QStringLiteral("&Right(OD)"));
  form.cmdEye_Click();
  EXPECT_EQ(form.cmdEye.Caption(), QStringLiteral("&Left(OS)"));

  for (int i : {3, 4, 6, 10, 11, 12, 13, 14, 15}) EXPECT_EQ(form.txtFld[i].Text(), QString()) << i;
  // The name belongs to the patient, not to the eye, and stays.
  EXPECT_EQ(form.txtFld[Fld::Name].Text(), QStringLiteral("Jane"));
  EXPECT_EQ(form.txtALX.Text(), QStringLiteral("0.00"));
  EXPECT_EQ(form.cmbFld[Cmb::EyeType].Text(), QStringLiteral("Dense Cat"));
  // SetUp chose "Normal" with 1641, so 1619 proves that resetting the eye type also ran its
  // handler.
  EXPECT_EQ(form.txtFld[Fld::LensVelocity].Text(), QStringLiteral("1619"));
  EXPECT_EQ(form.cmbFld[Cmb::Formula].Text(), QStringLiteral("REGRESSION EMM/AMMETROPIA"));
  for (int row = 1; row <= 10; ++row) {
    for (int col = ReadingGrid::colACD; col <= ReadingGrid::colData; ++col)
      EXPECT_EQ(form.fgBR.TextMatrix(row, col), QString());
  }
  // The switch itself empties the reading rows only and leaves AVG and SD to the calculation. No
  // scan has run in this fixture, and both rows keep their filled text; the test with a scan below
  // checks them recalculated.
  EXPECT_EQ(form.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL),
            QStringLiteral("11.4"));  // until the next calculation
  EXPECT_EQ(form.fgBR.TextMatrix(ReadingGrid::rowSD, ReadingGrid::colACD), QStringLiteral("12.1"));

  form.cmdEye_Click();  // from the left eye back to the right
  EXPECT_EQ(form.cmdEye.Caption(), QStringLiteral("&Right(OD)"));
  EXPECT_EQ(messages.shown.size(), 2u);
}

// Every text the window shows as a result or a reading: labels, the axial length box, the
// readings grid and the result grids.
std::vector<QString> shownTexts(const frmPatn& f) {
  std::vector<QString> texts;
  for (const Label& l : f.lbl) texts.push_back(l.Caption());
  for (const Label& l : f.lblFld) texts.push_back(l.Caption());
  for (const Label& l : f.lblA0) texts.push_back(l.Caption());
  texts.push_back(f.txtALX.Text());
  // Takes in the AVG and SD rows. The data column lies outside this range and is checked
  // separately by the caller.
  for (int row = 1; row <= ReadingGrid::rowSD; ++row)
    for (int col = ReadingGrid::colACD; col <= ReadingGrid::colAL; ++col)
      texts.push_back(f.fgBR.TextMatrix(row, col));
  for (const FlexGrid& grid : f.fgIOL1)
    for (int row = IolGrid::rowFirst; row <= IolGrid::rowLast; ++row)
      for (int col : {IolGrid::colIOL, IolGrid::colREF}) texts.push_back(grid.TextMatrix(row, col));
  return texts;
}

// Runs a scan of ten readings, switches the eye with a real click, and looks for the old axial
// lengths in every text shownTexts gathers. It then types values for the new eye and looks again,
// since a recalculation could bring an old value back.
TEST(EyeSwitchAfterAScan, NothingOfTheOtherEyeIsLeft) {
  acqtest::WindowOnMemoryLine w;
  frmPatn& f = *w.form;
  setAppTitle(f.profile().sAppTitle);
  f.Show();
  // Leaving a field validates it only if focus events arrive, and those need an active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.widget()));
  f.cmbFld[Cmb::EyeType].setText(QStringLiteral("Normal"));
  for (int i : {Fld::K1, Fld::K2}) f.txtFld[i].setText(QStringLiteral("44.00"));
  for (int i : {Fld::PcAConstant, Fld::AcAConstant}) f.txtFld[i].setText(QStringLiteral("118.4"));
  f.cmbFld[Cmb::Formula].setText(QStringLiteral("SRK/T"));
  w.start();
  w.receive(acqtest::scanOfTenReadings());
  ASSERT_EQ(f.nReading, 10);
  f.fgBR.setRow(3);  // a reading selected: its axial length beside the box
  // The ten axial lengths and their average, kept for comparison after the switch.
  std::vector<QString> old;
  for (int row = 1; row <= ReadingGrid::rowAVG; ++row)
    old.push_back(f.fgBR.TextMatrix(row, ReadingGrid::colAL));
  // Makes sure the first eye had a result; otherwise finding "00.00" later would prove nothing.
  ASSERT_NE(f.lbl[Lbl::PcPower].Caption(), QStringLiteral("00.00"));

  // Taken before the switch, so that a differing image afterwards shows the graph was redrawn.
  const QImage graphOfTheOtherEye = f.Picture2.image();

  QTest::mouseClick(f.cmdEye.widget(), Qt::LeftButton);
  ASSERT_EQ(f.cmdEye.Caption(), QStringLiteral("&Left(OS)"));
  // Used after the switch and again after typing. It reads the window anew at each call, and the
  // label tells in a failure which of the two passes it was.
  const auto expectNothingOfTheOtherEye = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(f.txtALX.Text(), QStringLiteral("0.00"));
    for (int col = ReadingGrid::colACD; col <= ReadingGrid::colAL; ++col) {
      EXPECT_EQ(f.fgBR.TextMatrix(ReadingGrid::rowAVG, col), QStringLiteral("0.00")) << col;
      EXPECT_EQ(f.fgBR.TextMatrix(ReadingGrid::rowSD, col), QStringLiteral("0.00")) << col;
    }
    for (int i : {Lbl::PcPower, Lbl::AcPower, Lbl::AphakicSpectacle})
      EXPECT_EQ(f.lbl[i].Caption(), QStringLiteral("00.00")) << i;
    // Whole texts are compared, each against every old length, so a value that only contains the
    // same digits does not count.
    for (const QString& text : shownTexts(f)) {
      for (const QString& al : old) EXPECT_NE(text, al);
    }
  };
  expectNothingOfTheOtherEye("switched");
  // No A-scan of the other eye: the graph shows the flat trace, and neither a row selection (the
  // frames went with the readings) nor a redraw of the current frame brings it back.
  EXPECT_TRUE(std::all_of(f.bytScan.begin(), f.bytScan.end(), [](auto v) { return v == 0; }));
  EXPECT_NE(f.Picture2.image(), graphOfTheOtherEye);
  for (int row = ReadingGrid::rowFirstReading; row <= ReadingGrid::rowLastReading; ++row)
    EXPECT_EQ(f.fgBR.TextMatrix(row, ReadingGrid::colData), QString()) << row;

  // The new eye's keratometry and lens constant, typed and left, still have no axial length.
  const std::pair<int, const char*> typed[] = {
      {Fld::K1, "43.5"}, {Fld::K2, "44"}, {Fld::PcAConstant, "118.4"}};
  // Moving to the next field leaves the previous one, which validates it and recalculates.
  for (auto [index, keys] : typed) {
    f.txtFld[index].SetFocus();
    QTest::keyClicks(f.txtFld[index].widget(), QString::fromLatin1(keys));
  }
  // The lens constant was typed last and is validated only when something else takes the focus.
  f.txtFld[Fld::Name].SetFocus();
  QApplication::processEvents();
  // The added zero is the sign that the calculation ran on the typed values, without which the
  // second pass would check nothing new.
  ASSERT_EQ(f.txtFld[Fld::K1].Text(), QStringLiteral("43.50"));
  expectNothingOfTheOtherEye("typed");
  EXPECT_EQ(w.reportCount(), 1);  // the question before the switch
}

TEST_F(PatientEntryTest, APasteIsBoundedAndKIsFilteredAsTyped) {
  using forms_test::PasteBy;
  form.widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.widget()));
  // Both ways of pasting must give the same results.
  for (PasteBy by : {PasteBy::Keyboard, PasteBy::ContextMenu}) {
    SCOPED_TRACE(by == PasteBy::Keyboard ? "keyboard" : "context menu");
    // A field, the text pasted into it, and what it shows afterwards. The lens constant is cut to
    // its length; K1 and K2 also put the pasted characters through the key rules. "4.3.5" has just
    // 5 characters, so its second point refuses it, not its length.
    struct Case {
      int field;
      const char* pasted;
      const char* shown;
    } cases[] = {
        {Fld::PcAConstant, "118.45", "118.4"},  // at most 5 characters
        {Fld::K1, "43.5", "43.5"},
        {Fld::K1, "43.55x", "43.55"},  // cut to 5, then filtered
        {Fld::K1, "4a", ""},           // a refused character: nothing
        {Fld::K2, "4.3.5", ""},        // one point only
        {Fld::K2, "7.67", "7.67"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.pasted);
      form.txtFld[c.field].setText({});
      form.txtFld[c.field].SetFocus();
      // Lets the focus handling finish before the paste, so that its selection cannot fall in
      // between.
      QApplication::processEvents();
      forms_test::pasteInto(form.txtFld[c.field], QString::fromLatin1(c.pasted), by);
      EXPECT_EQ(form.txtFld[c.field].Text(), QString::fromLatin1(c.shown));
    }
  }
  form.cmdSettings_Click();
  form.txtHosp_Name.SetFocus();
  // 300 characters against a limit of 254 show that the settings field is bounded as well.
  forms_test::pasteInto(form.txtHosp_Name, QString(300, QLatin1Char('h')), PasteBy::Keyboard);
  EXPECT_EQ(form.txtHosp_Name.Text().size(), 254);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PatientEntryTest, TypingKDuringAScanStopsIt) {
  // The caption alone marks a running scan for txtFld_Change, so no scan has to be started.
  form.cmdStartComm.setCaption(QStringLiteral("&Stop Scan"));
  type(Fld::K2, "4");
  EXPECT_EQ(form.cmdStartComm.Caption(), QStringLiteral("&Start Scan"));

  // Set again because the first key has already put the button back to start.
  form.cmdStartComm.setCaption(QStringLiteral("&Stop Scan"));
  type(Fld::K1, "4");
  EXPECT_EQ(form.cmdStartComm.Caption(), QStringLiteral("&Start Scan"));

  // Other fields, and K texts the program sets (the load's emptying, the calculation's two
  // decimals, the eye switch), leave the scan button alone.
  form.cmdStartComm.setCaption(QStringLiteral("&Stop Scan"));
  // This key is a typed change in the wrong field, while the two texts below are set in the right
  // fields but not typed. Each fails a different part of the handler's condition.
  type(Fld::DR, "1");
  form.txtFld[Fld::K2].setText(QStringLiteral("44.00"));
  form.txtFld[Fld::K1].setText(QString());
  EXPECT_EQ(form.cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));
}

// This profile leaves bKStopsScan off, so txtFld_Change returns at once. The fixture's window has
// another profile, hence a window of its own.
TEST(PatientEntryEdition11, ChangingKDuringAScanGoesOn) {
  QTemporaryDir tempDir;
  ScriptedMessages messages;
  frmPatn form(profiles::VantaroTessel, tempDir.path());
  form.Show();
  form.cmdStartComm.setCaption(QStringLiteral("&Stop Scan"));
  form.txtFld[Fld::K1].SetFocus();
  QTest::keyClicks(form.txtFld[Fld::K1].widget(), QStringLiteral("7.5"));
  // Proves that the keys arrived, so the unchanged button is not due to lost typing.
  EXPECT_EQ(form.txtFld[Fld::K1].Text(), QStringLiteral("7.5"));
  EXPECT_EQ(form.cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));
}

TEST_F(PatientEntryTest, FocusSelectsTheWholeTextAndLeavingChecksIt) {
  form.widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.widget()));
  // Serves both halves of the test: its 4 characters give the selection length, and being above
  // 9.99 it is reset when the field is left.
  form.txtFld[Fld::DR].setText(QStringLiteral("12.5"));
  form.txtFld[Fld::DR].SetFocus();
  QApplication::processEvents();
  EXPECT_EQ(form.txtFld[Fld::DR].SelLength(), 4);

  form.txtFld[Fld::K1].SetFocus();  // leaving the desired refraction checks it
  QApplication::processEvents();
  EXPECT_EQ(form.txtFld[Fld::DR].Text(), QStringLiteral("0.00"));
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PatientEntryTest, LeavingTheAxialLengthRecalculates) {
  // Set by hand in place of a started scan.
  form.bCommStarted = true;
  form.txtALX.setText(QStringLiteral("23.456"));
  bool cancel = false;
  form.txtALX_Validate(cancel);
  // The handler does nothing but call CalcAvgSD, so the rounding from 23.456 shows that the
  // calculation ran.
  EXPECT_EQ(form.txtALX.Text(), QStringLiteral("23.46"));
}

TEST_F(PatientEntryTest, GenderTogglesWithEachClick) {
  // Gives the toggle a known start; it compares the exact text and turns anything but "Ma&le" into
  // "Ma&le".
  form.cmdSex.setCaption(QStringLiteral("Ma&le"));
  form.cmdSex_Click();
  EXPECT_EQ(form.cmdSex.Caption(), QStringLiteral("Fema&le"));
  form.cmdSex_Click();
  EXPECT_EQ(form.cmdSex.Caption(), QStringLiteral("Ma&le"));
}

}  // namespace
