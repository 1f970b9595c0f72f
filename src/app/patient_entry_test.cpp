// Tests of the patient, eye and lens-constant entry of the main window, on its real widgets.
#include "app/frm_patn.h"
#include "platform/forms/message_service.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

class PatientEntryTest : public ::testing::Test {
 protected:
  QTemporaryDir tempDir;
  ScriptedMessages messages;
  frmPatn form{profiles::VantaroTessel2E, tempDir.path()};

  void SetUp() override {
    form.Show();
    messages.shown.clear();
  }

  void selectEyeType(const char* type) {
    form.cmbFld[Cmb::EyeType].setText(QString::fromLatin1(type));
  }
  void validate(int index) {
    bool cancel = false;
    form.txtFld_Validate(index, cancel);
  }
  // Types into a field through its key filter, as the operator does.
  void type(int index, const char* keys) {
    form.txtFld[index].SetFocus();
    QTest::keyClicks(form.txtFld[index].widget(), QString::fromLatin1(keys));
  }
};

struct VelocityCase {
  const char* eyeType;
  const char* vitreous;
  const char* lens;
  const char* average;
  bool enabled;
};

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
    for (int i = 7; i <= 9; ++i) EXPECT_EQ(form.txtFld[i].Enabled(), c.enabled) << i;
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PatientEntryTest, FormulaSelectionHidesTheHaigisLabels) {
  for (int lens = 0; lens < 2; ++lens) {
    form.lblA0[lens].setVisible(true);
    form.lblA1[lens].setVisible(true);
    form.lblA2[lens].setVisible(true);
  }
  form.cmbFld[Cmb::Formula].setText(QStringLiteral("SRK/T"));
  for (int lens = 0; lens < 2; ++lens) {
    EXPECT_FALSE(form.lblA0[lens].Visible());
    EXPECT_FALSE(form.lblA1[lens].Visible());
    EXPECT_FALSE(form.lblA2[lens].Visible());
  }
}

struct RefractionCase {
  const char* typed;
  const char* shown;
  const char* caption;
};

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
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PatientEntryTest, LeavingAnAConstantDerivesItsLens) {
  form.txtFld[Fld::PcAConstant].setText(QStringLiteral("118"));
  form.txtFld[Fld::PcAcdConstant].setText(QStringLiteral("9"));
  validate(11);  // an ACD-constant typed by hand is replaced at once
  EXPECT_EQ(form.txtFld[Fld::PcSurgeonFactor].Text(), QStringLiteral("1.22"));
  EXPECT_EQ(form.txtFld[Fld::PcAcdConstant].Text(), QStringLiteral("4.97"));

  form.txtFld[Fld::PcSurgeonFactor].setText(QStringLiteral("3"));
  validate(12);  // a surgeon factor only recomputes
  EXPECT_EQ(form.txtFld[Fld::PcSurgeonFactor].Text(), QStringLiteral("3"));
}

struct KeyCase {
  const char* typed;
  const char* result;
};

TEST_F(PatientEntryTest, K1TakesTwoDigitsAPointAndDecimals) {
  const KeyCase cases[] = {
      {"434", "43"},      {"43.25", "43.25"}, {"4.3.2", "4.32"}, {"-4e4", "44"},
      {"7.512", "7.512"}, {"ab", ""},         {"12345", "12"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.typed);
    form.txtFld[Fld::K1].setText({});
    type(3, c.typed);
    EXPECT_EQ(form.txtFld[Fld::K1].Text(), QString::fromLatin1(c.result));
  }
  // With the two digits selected a digit replaces them.
  form.txtFld[Fld::K2].setText(QStringLiteral("43"));
  form.txtFld[Fld::K2].SetFocus();
  form.txtFld[Fld::K2].setSelStart(0);
  form.txtFld[Fld::K2].setSelLength(2);
  QTest::keyClicks(form.txtFld[Fld::K2].widget(), QStringLiteral("5"));
  EXPECT_EQ(form.txtFld[Fld::K2].Text(), QStringLiteral("5"));
}

TEST_F(PatientEntryTest, TheMarkerFollowsTheLensConstantTyped) {
  type(10, "1");
  EXPECT_TRUE(form.Label10[0].Visible());
  EXPECT_FALSE(form.Label10[1].Visible());
  EXPECT_FALSE(form.Label10[2].Visible());

  type(15, "1");
  EXPECT_TRUE(form.Label10[5].Visible());
  EXPECT_TRUE(form.Label10[0].Visible());  // the PC frame keeps its marker

  type(12, "1");
  EXPECT_FALSE(form.Label10[0].Visible());
  EXPECT_FALSE(form.Label10[1].Visible());
  EXPECT_TRUE(form.Label10[2].Visible());
  EXPECT_TRUE(form.Label10[5].Visible());  // the AC frame's marker stays as it was
  EXPECT_FALSE(form.Label10[3].Visible());
  EXPECT_FALSE(form.Label10[4].Visible());
}

class EyeSwitchTest : public PatientEntryTest {
 protected:
  void SetUp() override {
    PatientEntryTest::SetUp();
    for (int i : {3, 4, 6, 10, 11, 12, 13, 14, 15}) form.txtFld[i].setText(QStringLiteral("7"));
    form.txtFld[Fld::Name].setText(QStringLiteral("Jane"));
    form.txtALX.setText(QStringLiteral("23.22"));
    selectEyeType("Normal");
    for (int row = 1; row <= 12; ++row)
      for (int col = 1; col <= 5; ++col)
        form.fgBR.setTextMatrix(row, col, QStringLiteral("%1.%2").arg(row).arg(col));
  }
};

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
  messages.answers = {MsgBoxResult::vbOK, MsgBoxResult::vbOK};
  form.cmdEye.setCaption(QStringLiteral("&Right(OD)"));
  form.cmdEye_Click();
  EXPECT_EQ(form.cmdEye.Caption(), QStringLiteral("&Left(OS)"));

  for (int i : {3, 4, 6, 10, 11, 12, 13, 14, 15}) EXPECT_EQ(form.txtFld[i].Text(), QString()) << i;
  EXPECT_EQ(form.txtFld[Fld::Name].Text(), QStringLiteral("Jane"));
  EXPECT_EQ(form.txtALX.Text(), QStringLiteral("0.00"));
  EXPECT_EQ(form.cmbFld[Cmb::EyeType].Text(), QStringLiteral("Dense Cat"));
  EXPECT_EQ(form.txtFld[Fld::LensVelocity].Text(), QStringLiteral("1619"));
  EXPECT_EQ(form.cmbFld[Cmb::Formula].Text(), QStringLiteral("REGRESSION EMM/AMMETROPIA"));
  for (int row = 1; row <= 10; ++row) {
    for (int col = 1; col <= 4; ++col) EXPECT_EQ(form.fgBR.TextMatrix(row, col), QString());
    EXPECT_EQ(form.fgBR.TextMatrix(row, 5), QStringLiteral("%1.5").arg(row));
  }
  EXPECT_EQ(form.fgBR.TextMatrix(ReadingGrid::rowAVG, ReadingGrid::colAL),
            QStringLiteral("11.4"));  // until the next calculation
  EXPECT_EQ(form.fgBR.TextMatrix(ReadingGrid::rowSD, ReadingGrid::colACD), QStringLiteral("12.1"));

  form.cmdEye_Click();  // from the left eye back to the right
  EXPECT_EQ(form.cmdEye.Caption(), QStringLiteral("&Right(OD)"));
  EXPECT_EQ(messages.shown.size(), 2u);
}

TEST_F(PatientEntryTest, ChangingKDuringAScanStopsIt) {
  form.cmdStartComm.setCaption(QStringLiteral("&Stop Scan"));
  form.txtFld[Fld::K2].setText(QStringLiteral("44"));
  EXPECT_EQ(form.cmdStartComm.Caption(), QStringLiteral("&Start Scan"));

  // Other fields, and K1 while stopped, leave the scan button alone.
  form.cmdStartComm.setCaption(QStringLiteral("&Stop Scan"));
  form.txtFld[Fld::DR].setText(QStringLiteral("1"));
  form.txtFld[Fld::K2].setText(QStringLiteral("44"));  // the text it holds: no change
  EXPECT_EQ(form.cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));
}

TEST(PatientEntryEdition11, ChangingKDuringAScanGoesOn) {
  QTemporaryDir tempDir;
  ScriptedMessages messages;
  frmPatn form(profiles::VantaroTessel, tempDir.path());
  form.cmdStartComm.setCaption(QStringLiteral("&Stop Scan"));
  form.txtFld[Fld::K1].setText(QStringLiteral("7.5"));
  EXPECT_EQ(form.cmdStartComm.Caption(), QStringLiteral("&Stop Scan"));
}

TEST_F(PatientEntryTest, FocusSelectsTheWholeTextAndLeavingChecksIt) {
  form.widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.widget()));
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
  form.bCommStarted = true;
  form.txtALX.setText(QStringLiteral("23.456"));
  bool cancel = false;
  form.txtALX_Validate(cancel);
  EXPECT_EQ(form.txtALX.Text(), QStringLiteral("23.46"));
}

TEST_F(PatientEntryTest, GenderTogglesWithEachClick) {
  form.cmdSex.setCaption(QStringLiteral("Ma&le"));
  form.cmdSex_Click();
  EXPECT_EQ(form.cmdSex.Caption(), QStringLiteral("Fema&le"));
  form.cmdSex_Click();
  EXPECT_EQ(form.cmdSex.Caption(), QStringLiteral("Ma&le"));
}

}  // namespace
