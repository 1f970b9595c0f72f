/*
 * Drives real windows with simulated keys, clicks and SendKeys strings, and checks which events
 * fire and in what order. The fixture's handlers append to one shared log, which its tests compare
 * with the expected sequence or search for a click. A fixture test starts with the window active,
 * the focus in the first field and the log empty. SendKeys only queues its keys, so tests that use
 * it run the event loop before they look at the outcome.
 */
#include "platform/forms/form.h"

#include "platform/forms/command_button.h"
#include "platform/forms/event_errors.h"
#include "platform/forms/forms_test_support.h"
#include "platform/forms/send_keys.h"
#include "platform/forms/text_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

namespace {

using forms_test::processEvents;
using forms_test::waitFor;

// A shown window with two fields, a multi-line box and a button, in that tab order; every focus
// event is logged.
class FormTest : public ::testing::Test {
 protected:
  // The order at the end matters: Qt gives the keyboard focus only within an active window, so
  // activation is awaited before SetFocus, and the log is cleared last to drop the events of the
  // setup itself.
  void SetUp() override {
    form.Move(0, 0, 6000, 4000);
    form.setCaption("Test window");
    a.place(form, 100, 100, 2000, 300);
    b.place(form, 100, 500, 2000, 300);
    memo.place(form, 100, 900, 2000, 900);
    button.place(form, 100, 2000, 1500, 450);
    button.setCaption("&Start Scan");
    button.onClick = [this] { log.push_back("button.Click"); };
    watch(a, "a");
    watch(b, "b");
    watch(memo, "memo");
    watch(button, "button");
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.widget()));
    a.SetFocus();
    processEvents();
    log.clear();
  }

  // The cancel flag is left alone, so validation passes unless a test installs its own onValidate.
  void watch(Control& c, const std::string& name) {
    c.onGotFocus = [this, name] { log.push_back(name + ".GotFocus"); };
    c.onLostFocus = [this, name] { log.push_back(name + ".LostFocus"); };
    c.onValidate = [this, name](bool&) { log.push_back(name + ".Validate"); };
  }

  // The key goes to whatever widget holds the focus at that moment, so a test can follow the focus
  // from control to control. Some widget must have it when this is called.
  static void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }

  // Declared before the controls, so it is destroyed after them.
  Form form;
  TextBox a, b;
  TextBox memo{true};
  CommandButton button;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// The same three events are expected whether the move comes from code or from the Tab key.
TEST_F(FormTest, MovingTheFocusFiresValidateLostFocusGotFocus) {
  b.SetFocus();
  EXPECT_EQ(log, (Log{"a.Validate", "a.LostFocus", "b.GotFocus"}));
  EXPECT_TRUE(b.hasFocus());
  log.clear();
  typeKey(Qt::Key_Tab);  // the operator's Tab
  EXPECT_EQ(log, (Log{"b.Validate", "b.LostFocus", "memo.GotFocus"}));
  EXPECT_TRUE(memo.hasFocus());
}

// Cancelling stops the move after Validate: two attempts log two Validates, with no LostFocus and
// no GotFocus.
TEST_F(FormTest, ValidateWithCancelKeepsTheFocus) {
  a.onValidate = [this](bool& cancel) {
    log.push_back("a.Validate");
    cancel = true;
  };
  b.SetFocus();
  EXPECT_TRUE(a.hasFocus());
  typeKey(Qt::Key_Tab);
  EXPECT_TRUE(a.hasFocus());
  EXPECT_EQ(log, (Log{"a.Validate", "a.Validate"}));

  // With no handler at all nothing can cancel, and the move goes through.
  a.onValidate = nullptr;
  b.SetFocus();
  EXPECT_TRUE(b.hasFocus());
  EXPECT_EQ(log.back(), "b.GotFocus");
}

// The second move starts inside b's GotFocus, yet its events follow those of the first in full: b
// is validated and loses the focus like a field the operator left.
TEST_F(FormTest, FocusMovedByAHandlerIsFollowed) {
  b.onGotFocus = [this] {
    log.push_back("b.GotFocus");
    memo.SetFocus();
  };
  b.SetFocus();
  EXPECT_EQ(log, (Log{"a.Validate", "a.LostFocus", "b.GotFocus", "b.Validate", "b.LostFocus",
                      "memo.GotFocus"}));
  EXPECT_TRUE(memo.hasFocus());
}

// Of the three keys, x passes both handlers unchanged, q is set to 0 by the form and never reaches
// the field, and u arrives there as U. The field therefore ends up with "xU".
TEST_F(FormTest, KeyPreviewSeesEveryCharacterBeforeTheControl) {
  form.setKeyPreview(true);
  form.onKeyPress = [this](int& k) {
    log.push_back(std::string("form:") + char(k));
    if (k == 'q') k = 0;    // refused before the control sees it
    if (k == 'u') k = 'U';  // the control sees the changed key
  };
  a.onKeyPress = [this](int& k) { log.push_back(std::string("a:") + char(k)); };
  QTest::keyClicks(a.widget(), "xqu");
  EXPECT_EQ(log, (Log{"form:x", "a:x", "form:q", "form:u", "a:U"}));
  EXPECT_EQ(a.Text(), "xU");

  form.setKeyPreview(false);
  log.clear();
  QTest::keyClicks(a.widget(), "y");
  EXPECT_EQ(log, (Log{"a:y"}));
}

// The handler leaves the typed 1 alone, so it still lands in the first field although a Tab has
// been queued meanwhile.
TEST_F(FormTest, SendKeysTabMovesTheFocusAfterTheHandler) {
  a.onKeyPress = [this](int&) {
    SendKeys("{TAB}");
    EXPECT_TRUE(a.hasFocus());  // nothing happens before the handler returns
  };
  QTest::keyClicks(a.widget(), "1");
  processEvents();
  EXPECT_TRUE(b.hasFocus());
  EXPECT_EQ(a.Text(), "1");
}

// Home puts the caret at the start and Shift+End extends the selection to the end. Because the
// keys wait for the handler to return, the mouse press that brought the focus cannot undo the
// selection afterwards.
TEST_F(FormTest, SendKeysHomeShiftEndSelectsTheWholeText) {
  b.setText("43.25");
  b.onGotFocus = [] { SendKeys("{HOME}+{END}"); };
  QTest::mouseClick(b.widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  ASSERT_TRUE(b.hasFocus());
  processEvents();
  EXPECT_EQ(b.SelText(), "43.25");
  QTest::keyClicks(QApplication::focusWidget(), "7");  // typing replaces it
  EXPECT_EQ(b.Text(), "7");
}

// The handler queues a Tab but leaves KeyAscii at 13, so the control still acts on the Enter
// first: the multi-line box breaks its line and the button clicks. Setting it to 0 would lose
// both.
TEST_F(FormTest, EnterAsTabKeepsTheEnterForTheControl) {
  form.setKeyPreview(true);
  form.onKeyPress = [](int& k) {
    if (k == 13) SendKeys("{TAB}");
  };
  typeKey(Qt::Key_Return);  // a single-line field: the focus moves on
  processEvents();
  EXPECT_TRUE(b.hasFocus());

  memo.SetFocus();
  QTest::keyClicks(memo.widget(), "12 Main Road");
  typeKey(Qt::Key_Return);  // the address box gets its line break, then the focus moves
  processEvents();
  EXPECT_EQ(memo.Text(), "12 Main Road\r\n");
  EXPECT_TRUE(button.hasFocus());

  log.clear();
  typeKey(Qt::Key_Return);  // a button is pressed
  processEvents();
  // The click has to come before the focus events caused by the queued Tab, hence the look at the
  // first entry.
  EXPECT_EQ(log.front(), "button.Click");
  EXPECT_FALSE(button.hasFocus());
}

// The "&" before the S in the button's caption makes Alt+S its access key. The wait allows for a
// click that arrives only once the event loop runs.
TEST_F(FormTest, AccessKeyPressesTheButton) {
  typeKey(Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(
      waitFor([this] { return std::find(log.begin(), log.end(), "button.Click") != log.end(); }));
  EXPECT_EQ(a.Text(), "");  // the letter is not typed
}

// In the SendKeys notation "%" holds Alt for the key after it.
TEST_F(FormTest, SendKeysAltLetterWorksTheAccessKey) {
  SendKeys("%s");
  EXPECT_TRUE(
      waitFor([this] { return std::find(log.begin(), log.end(), "button.Click") != log.end(); }));
  EXPECT_EQ(a.Text(), "");
}

// The report sends this to the window that shows it: three letters, then Alt with V, T and S.
TEST_F(FormTest, SendKeysTypesLettersThenHoldsAltForTheGroup) {
  // The parentheses keep Alt down for all three letters; only the last, S, belongs to the button.
  SendKeys("ALT%(VTS)");
  EXPECT_TRUE(
      waitFor([this] { return std::find(log.begin(), log.end(), "button.Click") != log.end(); }));
  EXPECT_EQ(a.Text(), "ALT");  // Alt+V and Alt+T, with no access key of their own, type nothing
}

TEST_F(FormTest, ErrorOfAnOperatorsEventIsReportedNotThrown) {
  std::vector<long> reported;
  setUnhandledErrorHandler([&](const RuntimeError& e) { reported.push_back(e.number()); });
  button.onClick = [] { throw RuntimeError(11, "Division by zero"); };
  button.SetFocus();
  typeKey(Qt::Key_Space);
  // The handler refers to a local vector, so it must be removed before the test returns.
  setUnhandledErrorHandler({});
  EXPECT_EQ(reported, (std::vector<long>{11}));
  // Pressed from code, the error reaches the caller.
  EXPECT_THROW(button.click(), RuntimeError);
}

// The control is made visible again before it is disabled, so the second error can come only from
// the disabled state. The refused calls leave the focus where it was.
TEST_F(FormTest, SetFocusOnAHiddenOrDisabledControlRaisesError5) {
  b.setVisible(false);
  try {
    b.SetFocus();
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 5);
  }
  b.setVisible(true);
  b.setEnabled(false);
  EXPECT_THROW(b.SetFocus(), RuntimeError);
  EXPECT_TRUE(a.hasFocus());
}

// Builds its own windows because the handlers must be in place before Show for the first
// activation to be counted.
TEST(FormEvents, ActivateOnShowAndUnloadOnClose) {
  Form form;
  form.Move(0, 0, 3000, 2000);
  int activations = 0;
  int unloads = 0;
  form.onActivate = [&] { ++activations; };
  form.onUnload = [&] { ++unloads; };
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.widget()));
  EXPECT_EQ(activations, 1);
  EXPECT_TRUE(form.Visible());

  Form other;
  other.Move(0, 0, 3000, 2000);
  other.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(other.widget()));
  form.widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.widget()));
  EXPECT_EQ(activations, 2);  // back from another window of the program

  // close() delivers the close event before it returns, so the count can be checked without
  // running the event loop.
  form.widget()->close();
  EXPECT_EQ(unloads, 1);
  EXPECT_FALSE(form.Visible());
}

}  // namespace
