/*
 * Exercises the text field through simulated keys, pastes and calls from code. Most rules run
 * against both the single-line and the multi-line box, since the two use different editors but
 * must behave alike. The log tests run hidden and shown, because a hidden multi-line box keeps its
 * text outside the editor. The remaining tests cover what only one kind does, such as line breaks
 * counted as two characters.
 */
#include "platform/forms/text_box.h"

#include "platform/forms/form.h"
#include "platform/forms/forms_test_support.h"
#include "platform/forms/paste_test_support.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// A digit filter as the program's numeric fields use: digits and backspace pass, the rest is
// refused; 'x' is typed as '*'.
void digitFilter(int& KeyAscii) {
  // The key is changed in place, which is how a handler refuses or replaces it: 0 drops it,
  // another number types that character.
  if (KeyAscii == 'x') {
    KeyAscii = '*';
  } else if (!(KeyAscii == 8 || (KeyAscii >= '0' && KeyAscii <= '9'))) {
    KeyAscii = 0;
  }
}

// The parameter chooses the multi-line box. The default handlers count changes and record keys; a
// test that needs a filter replaces onKeyPress and has to record the keys itself.
class TextBoxTest : public ::testing::TestWithParam<bool> {
 protected:
  TextBoxTest() : box(GetParam()) {
    // The box is placed before the handlers are set, so changes and seen start empty.
    box.place(form, 0, 0, 3000, 1500);
    box.onChange = [this] { ++changes; };
    box.onKeyPress = [this](int& k) { seen.push_back(k); };
  }
  Form form;
  TextBox box;
  int changes = 0;
  std::vector<int> seen;
};

TEST_P(TextBoxTest, KeyPressRefusesAndReplacesTypedCharacters) {
  box.onKeyPress = [this](int& k) {
    seen.push_back(k);
    digitFilter(k);
  };
  QTest::keyClicks(box.widget(), "4a3-x");
  EXPECT_EQ(box.Text(), "43*");
  // Keys are recorded before the filter changes them, so the list holds 'x' although '*' was
  // typed, and the refused 'a' and '-' are in it too.
  EXPECT_EQ(seen, (std::vector<int>{'4', 'a', '3', '-', 'x'}));
  QTest::keyClick(box.widget(), Qt::Key_Backspace);
  EXPECT_EQ(box.Text(), "43");
  EXPECT_EQ(seen.back(), 8);
}

TEST_P(TextBoxTest, SettingTheTextFiresChangeOnceAndOnlyWhenItDiffers) {
  box.setText("12.5");
  EXPECT_EQ(changes, 1);
  box.setText("12.5");
  // The same text again is no change; the empty text below is one and brings the count to 2.
  EXPECT_EQ(changes, 1);
  box.setText("");
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(seen.empty());  // text from code is not typed
}

TEST_P(TextBoxTest, TypingFiresChangePerCharacter) {
  QTest::keyClicks(box.widget(), "abc");
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(box.Text(), "abc");
}

// The handler runs after the new text is in place, so reading Text() inside it never gives the old
// one.
TEST_P(TextBoxTest, ChangeHandlerSeesTheNewText) {
  QString seenText;
  box.onChange = [&] { seenText = box.Text(); };
  box.setText("43.25");
  EXPECT_EQ(seenText, "43.25");
  QTest::keyClicks(box.widget(), "9");
  EXPECT_EQ(seenText, box.Text());
}

TEST_P(TextBoxTest, TheChangeHandlerTellsTypingFromTextSetByCode) {
  // A text the handler of a typed change sets is the program's: the nested change says so, and
  // the typed change is still typed after it.
  std::vector<bool> typed;
  box.onChange = [&] {
    typed.push_back(box.isTypedChange());
    // The nested call runs this handler again, now with "59.00", so the condition fails and the
    // recursion ends.
    if (box.Text() == "59") box.setText("59.00");
    typed.push_back(box.isTypedChange());
  };
  QTest::keyClicks(box.widget(), "59");
  EXPECT_EQ(box.Text(), "59.00");
  // The '5' gives the first two values. The '9' gives true, then the nested change from code adds
  // false twice, and the last true shows that the flag was restored.
  EXPECT_EQ(typed, (std::vector<bool>{true, true, true, false, false, true}));
  EXPECT_FALSE(box.isTypedChange());  // outside the handler

  typed.clear();
  box.onChange = [&] { typed.push_back(box.isTypedChange()); };
  // Three ways to change text from code, one change each: "43", then "435", then "5".
  box.setText("43");
  box.appendText("5");
  box.keepLast(1);
  EXPECT_EQ(typed, (std::vector<bool>{false, false, false}));
}

TEST_P(TextBoxTest, MaxLengthBoundsTypingOnly) {
  box.setMaxLength(3);
  QTest::keyClicks(box.widget(), "12345");
  EXPECT_EQ(box.Text(), "123");
  // The handler runs before the limit is checked, so the refused '4' and '5' were recorded too.
  EXPECT_EQ(seen.size(), 5u);  // KeyPress still saw every key
  box.setText("123456");
  EXPECT_EQ(box.Text(), "123456");
  // Puts the caret behind the last character; in a hidden multi-line box it also moves the text
  // into the editor, where Backspace can act on it.
  box.setSelStart(6);
  QTest::keyClick(box.widget(), Qt::Key_Backspace);  // removing is typing too, and allowed
  EXPECT_EQ(box.Text().size(), 5);
}

TEST_P(TextBoxTest, TypingReplacesTheSelection) {
  box.setMaxLength(2);
  box.setText("43");
  box.setSelStart(0);
  box.setSelLength(2);
  EXPECT_EQ(box.SelText(), "43");
  // The box is full at 2, but both characters are selected and make room for the new one.
  QTest::keyClicks(box.widget(), "7");
  EXPECT_EQ(box.Text(), "7");
}

TEST_P(TextBoxTest, KeyDownSeesKeyCodesAndCanSwallowThem) {
  std::vector<std::pair<int, int>> downs;
  box.onKeyDown = [&](int& code, int shift) {
    downs.emplace_back(code, shift);
    if (code == 46) code = 0;  // Delete swallowed
  };
  box.setText("ab");
  box.setSelStart(0);
  QTest::keyClick(box.widget(), Qt::Key_Delete);
  EXPECT_EQ(box.Text(), "ab");
  QTest::keyClick(box.widget(), Qt::Key_A, Qt::ShiftModifier);
  // QTest presses Shift itself before the A, hence the extra entry 16. Delete is recorded as 46
  // before the handler sets it to 0, which keeps "ab" unchanged.
  EXPECT_EQ(downs, (std::vector<std::pair<int, int>>{{46, 0}, {16, 1}, {65, 1}}));
}

using forms_test::PasteBy;
using forms_test::pasteInto;

TEST_P(TextBoxTest, APasteInsertsWhatTheLengthLimitLeavesRoomFor) {
  // Both ways of pasting use the same box, so each round sets the text again and clears the
  // counters.
  for (PasteBy by : {PasteBy::Keyboard, PasteBy::ContextMenu}) {
    SCOPED_TRACE(by == PasteBy::Keyboard ? "keyboard" : "context menu");
    box.setMaxLength(5);
    box.setText("ab");
    box.setSelStart(1);
    changes = 0;
    seen.clear();
    pasteInto(box, "123456", by);
    // Limit 5 less the 2 characters held leaves room for 3, which go in at the caret between a and
    // b.
    EXPECT_EQ(box.Text(), "a123b");
    EXPECT_EQ(changes, 1);
    // The text is cut to the free room before it is filtered, so '4' to '6' never reach the
    // handler.
    EXPECT_EQ(seen, (std::vector<int>{'1', '2', '3'}));  // typed, as far as they fit

    // The selection makes room; a full box takes nothing.
    box.setSelStart(1);
    box.setSelLength(3);
    pasteInto(box, "xyzw", by);
    // The 3 selected characters free 3 places: "xyz" goes in and 'w' is dropped.
    EXPECT_EQ(box.Text(), "axyzb");
    changes = 0;
    pasteInto(box, "7", by);
    EXPECT_EQ(box.Text(), "axyzb");
    EXPECT_EQ(changes, 0);

    // No limit: all of it.
    box.setMaxLength(0);
    box.setText("");
    pasteInto(box, QString(300, QLatin1Char('h')), by);
    EXPECT_EQ(box.Text().size(), 300);
  }
}

TEST_P(TextBoxTest, APasteGoesThroughTheKeyFilterAsTyping) {
  box.onKeyPress = [this](int& k) {
    seen.push_back(k);
    digitFilter(k);
  };
  for (PasteBy by : {PasteBy::Keyboard, PasteBy::ContextMenu}) {
    SCOPED_TRACE(by == PasteBy::Keyboard ? "keyboard" : "context menu");
    box.setText("9");
    box.setSelStart(1);
    changes = 0;
    pasteInto(box, "12", by);
    EXPECT_EQ(box.Text(), "912");
    pasteInto(box, "3a4", by);  // one refused character: nothing
    // The '3' had already passed when 'a' was refused, yet it is not inserted either.
    EXPECT_EQ(box.Text(), "912");
    pasteInto(box, "x5", by);  // a changed one goes in as changed
    EXPECT_EQ(box.Text(), "912*5");
    // Only the two pastes that inserted something count, each once however many characters it had.
    EXPECT_EQ(changes, 2);
  }
}

TEST_P(TextBoxTest, TheFilterSeesThePasteGrowInPlaceOfTheSelection) {
  std::vector<QString> texts;
  std::vector<int> starts;
  box.onKeyPress = [&](int&) {
    texts.push_back(box.Text());
    starts.push_back(box.SelStart());
    EXPECT_EQ(box.SelLength(), 0);
  };
  box.setText("abcd");
  box.setSelStart(1);
  box.setSelLength(2);
  pasteInto(box, "XY", PasteBy::Keyboard);
  // The selected "bc" is already gone when 'X' is seen, and 'Y' sees the 'X' in place. The caret
  // moves with it from 1 to 2.
  EXPECT_EQ(texts, (std::vector<QString>{"ad", "aXd"}));
  EXPECT_EQ(starts, (std::vector<int>{1, 2}));
  EXPECT_EQ(box.Text(), "aXYd");
}

INSTANTIATE_TEST_SUITE_P(SingleAndMultiLine, TextBoxTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "MultiLine" : "SingleLine"; });

// A lone LF and a lone CR each count as one break on the way in, and reading always gives CR LF.
TEST(MultiLineTextBox, LinesAreJoinedWithCrLf) {
  Form form;
  TextBox box(true);
  box.place(form, 0, 0, 3000, 1500);
  EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(box.widget()));
  box.setText("12 Main Road\r\nSpringfield");
  EXPECT_EQ(box.Text(), "12 Main Road\r\nSpringfield");
  box.setText("a\nb\rc");
  EXPECT_EQ(box.Text(), "a\r\nb\r\nc");

  int changes = 0;
  box.onChange = [&] { ++changes; };
  // Both texts are compared with CR LF breaks, so this equals what "a\nb\rc" stored.
  box.setText("a\r\nb\r\nc");  // the same lines
  EXPECT_EQ(changes, 0);
}

TEST(MultiLineTextBox, EnterTypesALineBreak) {
  Form form;
  TextBox box(true);
  box.place(form, 0, 0, 3000, 1500);
  std::vector<int> seen;
  box.onKeyPress = [&](int& k) { seen.push_back(k); };
  QTest::keyClicks(box.widget(), "ab");
  QTest::keyClick(box.widget(), Qt::Key_Return);
  QTest::keyClicks(box.widget(), "c");
  EXPECT_EQ(box.Text(), "ab\r\nc");
  // Enter is one key, 13, though it adds two characters to the text.
  EXPECT_EQ(seen, (std::vector<int>{'a', 'b', 13, 'c'}));
}

TEST(MultiLineTextBox, PositionsCountALineBreakAsTwo) {
  Form form;
  TextBox box(true);
  box.place(form, 0, 0, 3000, 1500);
  box.setText("ab\r\ncd");
  // In "ab\r\ncd" the CR is at 2 and the LF at 3, so 'c' is at 4.
  box.setSelStart(4);
  box.setSelLength(2);
  EXPECT_EQ(box.SelText(), "cd");
  box.setSelStart(1);
  // From 1, four characters take in b, CR, LF and c.
  box.setSelLength(4);
  EXPECT_EQ(box.SelText(), "b\r\nc");
  EXPECT_EQ(box.SelStart(), 1);
  EXPECT_EQ(box.SelLength(), 4);
}

// The receive log, hidden (its text kept aside) and shown (its text in the editor).
class LogBoxTest : public ::testing::TestWithParam<bool> {
 protected:
  LogBoxTest() {
    form.Move(0, 0, 4000, 3000);
    log.place(form, 0, 0, 3000, 1500);
    if (GetParam()) {
      form.Show();
      // Waits for the window to appear, so that the shown run works on the editor from its first
      // append.
      EXPECT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
    }
    log.onChange = [this] { ++changes; };
  }
  Form form;
  TextBox log{true};
  int changes = 0;
};

TEST_P(LogBoxTest, AppendAndKeepLastWorkOnTheEnd) {
  log.appendText("abc\r\n");
  log.appendText("def\r\n");
  EXPECT_EQ(log.Text(), "abc\r\ndef\r\n");
  EXPECT_EQ(changes, 2);
  log.keepLast(6);
  // Six characters would start at the LF, so the whole break goes and five remain.
  EXPECT_EQ(log.Text(), "def\r\n");  // a line break is never split
  log.keepLast(3);
  EXPECT_EQ(log.Text(), "f\r\n");
  log.keepLast(100);
  // The text is already shorter than 100, so the count stays at two appends and two cuts.
  EXPECT_EQ(changes, 4);
  log.keepLast(0);
  EXPECT_EQ(log.Text(), "");
  log.setText("x\ny");
  EXPECT_EQ(log.Text(), "x\r\ny");
  log.setText("");
  EXPECT_EQ(log.Text(), "");
  // The cut to nothing and the two texts set after it add three changes to the four before.
  EXPECT_EQ(changes, 7);
}

TEST_P(LogBoxTest, TextShowsInTheEditorOnceShown) {
  log.appendText("a\x03b\r\n");
  // In the hidden run this moves the kept text into the editor; in the shown run it is there
  // already.
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
  // Asks the editor itself, because Text() would be right even if the text had not been moved. The
  // editor ends its lines with LF alone.
  EXPECT_EQ(static_cast<QPlainTextEdit*>(log.widget())->toPlainText(), "a\x03b\n");
  log.appendText("c");
  EXPECT_EQ(log.Text(), "a\x03b\r\nc");
  // Only the two appends count: moving the text into the editor is no change.
  EXPECT_EQ(changes, 2);
}

INSTANTIATE_TEST_SUITE_P(HiddenAndShown, LogBoxTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Shown" : "Hidden"; });

// Everything from the first line break on is dropped, not joined to the first line.
TEST(SingleLineTextBox, APasteTakesTheFirstLine) {
  TextBox box;
  pasteInto(box, "12\r\n34", PasteBy::Keyboard);
  EXPECT_EQ(box.Text(), "12");
}

TEST(MultiLineTextBox, APastedLineBreakCountsTwoAndIsNeverSplit) {
  Form form;
  TextBox box(true);
  box.place(form, 0, 0, 3000, 1500);
  box.setMaxLength(5);
  pasteInto(box, "ab\ncd", PasteBy::Keyboard);
  // The pasted LF becomes CR LF, so the text has 6 characters and the limit of 5 cuts only the
  // 'd'.
  EXPECT_EQ(box.Text(), "ab\r\nc");
  box.setText("");
  box.setMaxLength(3);
  pasteInto(box, "ab\ncd", PasteBy::ContextMenu);
  // A limit of 3 would end between CR and LF, so the CR is left out as well and only 2 characters
  // go in.
  EXPECT_EQ(box.Text(), "ab");
}

// A single-line box does both through setText: "abcdef" is rebuilt and then cut to its last 4
// characters.
TEST(SingleLineTextBox, AppendAndKeepLast) {
  TextBox box;
  box.appendText("abc");
  box.appendText("def");
  box.keepLast(4);
  EXPECT_EQ(box.Text(), "cdef");
}

// QLineEdit alone would leave the caret behind the 5.
TEST(SingleLineTextBox, SettingTheTextPutsTheCaretAtTheStart) {
  TextBox box;
  box.setText("12345");
  EXPECT_EQ(box.SelStart(), 0);
  EXPECT_EQ(box.SelLength(), 0);
}

}  // namespace
