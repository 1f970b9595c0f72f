// Tests of the lens-constant boxes of the main window's two lens frames.
#include "app/frm_patn.h"
#include "platform/forms/message_service.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Runs the form's two lens-constant methods on a real form and reads the results back from its
// text boxes. Each test fills boxes through setLens, calls acdconst or const1, then compares the
// box texts exactly, so rounding and dropped trailing zeros count too. The members are built in
// order and destroyed in reverse: the form takes its folder from tempDir, so it must be declared
// after it.
class LensConstantsTest : public ::testing::Test {
 protected:
  QTemporaryDir tempDir;
  ScriptedMessages messages;
  frmPatn form{profiles::VantaroTessel2E, tempDir.path()};

  void setLens(int aBox, int acdBox, int sfBox, const char* a, const char* acd, const char* sf) {
    form.txtFld[aBox].setText(QString::fromLatin1(a));
    form.txtFld[acdBox].setText(QString::fromLatin1(acd));
    form.txtFld[sfBox].setText(QString::fromLatin1(sf));
  }
};

// The expected surgeon factor comes before the expected ACD-constant, the reverse of the box order
// above; swapping two strings in a row still compiles.
struct LensCase {
  int aBox, acdBox, sfBox;  // the frame's A-constant, ACD-constant and surgeon-factor boxes
  const char* aConstant;
  const char* expectedA;
  const char* expectedSf;
  const char* expectedAcd;
};

TEST_F(LensConstantsTest, DerivesOrEmptiesEachFrameFromItsAConstant) {
  const LensCase cases[] = {
      {10, 11, 12, "118", "118", "1.22", "4.97"},
      {10, 11, 12, "118.4", "118.4", "1.45", "5.2"},
      {10, 11, 12, "100", "100", "-8.97", "-5.54"},
      {10, 11, 12, "130", "130", "8.02", "11.97"},
      {10, 11, 12, "99.9", "", "", ""},
      {10, 11, 12, "130.1", "", "", ""},
      {10, 11, 12, "", "", "", ""},
      {15, 14, 13, "115", "115", "-0.48", "3.21"},
      {15, 14, 13, "110", "110", "-3.31", "0.3"},
      {15, 14, 13, "118.4", "118.4", "1.45", "5.2"},
      {15, 14, 13, "109.9", "", "", ""},
      {15, 14, 13, "120.5", "", "", ""},
  };
  for (const LensCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "box " << c.aBox << " A " << c.aConstant);
    // The other frame holds a valid lens, which must come out as it went in.
    const bool pc = c.aBox == 10;
    if (pc)
      setLens(15, 14, 13, "115", "3.21", "-0.48");
    else
      setLens(10, 11, 12, "118", "4.97", "1.22");
    // The placeholder "typed" proves that both derived boxes are rewritten or emptied, since a box
    // left alone would keep it.
    setLens(c.aBox, c.acdBox, c.sfBox, c.aConstant, "typed", "typed");

    form.acdconst();

    EXPECT_EQ(form.txtFld[c.aBox].Text(), QString::fromLatin1(c.expectedA));
    EXPECT_EQ(form.txtFld[c.sfBox].Text(), QString::fromLatin1(c.expectedSf));
    EXPECT_EQ(form.txtFld[c.acdBox].Text(), QString::fromLatin1(c.expectedAcd));
    // One acdconst call handles both frames, so emptying the tested one, as A 99.9 does, must
    // leave the other's A-constant standing.
    const int otherA = pc ? 15 : 10;
    EXPECT_EQ(form.txtFld[otherA].Text(), pc ? QStringLiteral("115") : QStringLiteral("118"));
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LensConstantsTest, Const1DerivesTheAConstantFromTheSurgeonFactor) {
  // 1.45 gives A 118.4, and const1 then runs acdconst, which fills the ACD box with 5.2 and writes
  // the surgeon factor again.
  setLens(10, 11, 12, "", "", "1.45");
  form.const1();
  EXPECT_EQ(form.txtFld[Fld::PcAConstant].Text(), QStringLiteral("118.4"));
  EXPECT_EQ(form.txtFld[Fld::PcSurgeonFactor].Text(), QStringLiteral("1.45"));
  EXPECT_EQ(form.txtFld[Fld::PcAcdConstant].Text(), QStringLiteral("5.2"));

  // Without a surgeon factor nothing changes, not even an out-of-range A-constant.
  setLens(10, 11, 12, "99", "1", "");
  // Had acdconst run here, 99 would have been emptied as below the PC-IOL minimum of 100.
  form.const1();
  EXPECT_EQ(form.txtFld[Fld::PcAConstant].Text(), QStringLiteral("99"));
  EXPECT_EQ(form.txtFld[Fld::PcAcdConstant].Text(), QStringLiteral("1"));
}

}  // namespace
