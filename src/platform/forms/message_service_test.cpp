/*
 * Checks the message box and beep services, first with the recording replacements and then with
 * the default dialog. The replacements are locals, so leaving a scope reinstalls the service that
 * was active before. The dialog cases share one parameterised body, in which a timer queued before
 * the blocking MsgBox call fires inside the modal loop, inspects the box and answers it.
 */
#include "platform/forms/message_service.h"

#include "platform/forms/forms_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

using namespace MsgBoxStyle;
using namespace MsgBoxResult;

TEST(ScriptedMessages, RecordsEveryBoxAndAnswersFromTheScript) {
  // One answer for two boxes: the first takes vbCancel, the second finds the script empty and gets
  // vbOK.
  ScriptedMessages msgs({vbCancel});
  EXPECT_EQ(
      MsgBox("Please Generate Report Before Going to Next Eye or  Else Ignore,Data will be lost",
             vbOKCancel, "Vantaro Tessel2E"),
      vbCancel);
  EXPECT_EQ(MsgBox("The program is already running!", vbOKOnly | vbCritical, "T"), vbOK);
  ASSERT_EQ(msgs.shown.size(), 2u);
  EXPECT_EQ(msgs.shown[0].title, "Vantaro Tessel2E");
  EXPECT_EQ(msgs.shown[0].buttonSet(), vbOKCancel);
  EXPECT_EQ(msgs.shown[1].text, "The program is already running!");
  EXPECT_EQ(msgs.shown[1].icon(), vbCritical);
  EXPECT_EQ(msgs.shown[1].buttonSet(), vbOKOnly);
}

TEST(ScriptedMessages, NestedScriptsRestoreTheOuterOne) {
  ScriptedMessages outer;
  {
    // The inner script's destructor reinstalls the outer one at the closing brace. The outer list
    // then holds one box, which shows that the inner box never reached it.
    ScriptedMessages inner;
    MsgBox("inner", vbOKOnly, "");
    EXPECT_EQ(inner.shown.size(), 1u);
  }
  MsgBox("outer", vbOKOnly, "");
  ASSERT_EQ(outer.shown.size(), 1u);
  EXPECT_EQ(outer.shown[0].text, "outer");
}

TEST(CountingBeeps, CountsBeeps) {
  CountingBeeps beeps;
  Beep();
  Beep();
  EXPECT_EQ(beeps.count, 2);
}

// The default service shows a modal QMessageBox; the box is answered as the operator would.
struct DialogCase {
  // Passed to MsgBox as the buttons argument; icon and buttons below are what the box must then
  // show.
  int style;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton press;  // NoButton: closed with Escape
  int answer;
};

class DialogMessagesTest : public ::testing::TestWithParam<DialogCase> {};

TEST_P(DialogMessagesTest, ShowsTheBoxAndReturnsTheAnswer) {
  const DialogCase c = GetParam();
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  // Has to be queued before MsgBox, which does not return until the box is closed. Capturing by
  // reference works because the locals outlive that call.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // The properties are copied out before the box is answered, since the box is gone once MsgBox
    // returns.
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->standardButtons();
    if (c.press == QMessageBox::NoButton) {
      QTest::keyClick(box, Qt::Key_Escape);
    } else {
      box->button(c.press)->click();
    }
  });
  EXPECT_EQ(MsgBox("Check Hardware, Hardware Connection is broken", c.style, "Hardware Failure"),
            c.answer);
  EXPECT_EQ(title, "Hardware Failure");
  EXPECT_EQ(text, "Check Hardware, Hardware Connection is broken");
  EXPECT_EQ(icon, c.icon);
  EXPECT_EQ(buttons, c.buttons);
}

// Escape is tried on a box with OK alone, which answers vbOK, and on one with a Cancel button,
// which answers vbCancel. The other cases click a button directly.
INSTANTIATE_TEST_SUITE_P(
    Styles, DialogMessagesTest,
    ::testing::Values(
        DialogCase{vbOKOnly, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, vbOK},
        DialogCase{vbOKOnly | vbCritical, QMessageBox::Critical, QMessageBox::Ok,
                   QMessageBox::NoButton, vbOK},
        DialogCase{vbOKCancel | vbInformation, QMessageBox::Information,
                   QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, vbCancel},
        DialogCase{vbOKCancel | vbExclamation, QMessageBox::Warning,
                   QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton, vbCancel},
        DialogCase{vbYesNo | vbQuestion, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No, vbNo}));

}  // namespace
