/*
 * Drives the key parser and the key-number helpers with tables of input and expected result; no
 * window or focused control is needed. A SendKeys text is parsed into a list of strokes (Qt key,
 * modifiers, typed text) that must match in content and order. The helper tests then go from a
 * stroke to its KeyAscii, from a KeyAscii back to a stroke, and from Qt keys and modifiers to the
 * runtime's numbers.
 */
#include "platform/forms/send_keys.h"

#include "base/runtime_error.h"
#include "platform/forms/forms_test_support.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
  const char* keys;
  std::vector<KeyStroke> strokes;
};

class SendKeysParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SendKeysParse, GivesTheKeystrokes) {
  EXPECT_EQ(parseSendKeys(QString::fromLatin1(GetParam().keys)), GetParam().strokes)
      << GetParam().keys;
}

// A prefix reaches only the next key or group: in "{HOME}+{END}" Home stays plain and End is
// shifted, while "%(VTS)" puts Alt on all three letters. Shift changes the typed text ("+a" gives
// "A"), Ctrl gives the control character ("^c" gives 3), and Alt leaves the text empty.
INSTANTIATE_TEST_SUITE_P(
    Texts, SendKeysParse,
    ::testing::Values(
        ParseCase{"{TAB}", {{Qt::Key_Tab, Qt::NoModifier, "\t"}}},
        ParseCase{"{HOME}+{END}",
                  {{Qt::Key_Home, Qt::NoModifier, ""}, {Qt::Key_End, Qt::ShiftModifier, ""}}},
        ParseCase{"a1", {{Qt::Key_A, Qt::NoModifier, "a"}, {Qt::Key_1, Qt::NoModifier, "1"}}},
        ParseCase{"+a", {{Qt::Key_A, Qt::ShiftModifier, "A"}}},
        ParseCase{"^c", {{Qt::Key_C, Qt::ControlModifier, "\x03"}}},
        ParseCase{"%s", {{Qt::Key_S, Qt::AltModifier, ""}}},
        ParseCase{"ALT%(VTS)",
                  {{Qt::Key_A, Qt::NoModifier, "A"},
                   {Qt::Key_L, Qt::NoModifier, "L"},
                   {Qt::Key_T, Qt::NoModifier, "T"},
                   {Qt::Key_V, Qt::AltModifier, ""},
                   {Qt::Key_T, Qt::AltModifier, ""},
                   {Qt::Key_S, Qt::AltModifier, ""}}},
        ParseCase{"%{TAB}", {{Qt::Key_Tab, Qt::AltModifier, ""}}},
        ParseCase{"~", {{Qt::Key_Return, Qt::NoModifier, "\r"}}},
        ParseCase{"{ENTER}", {{Qt::Key_Return, Qt::NoModifier, "\r"}}},
        ParseCase{"{+}{}}{{}",
                  {{Qt::Key_Plus, Qt::NoModifier, "+"},
                   {Qt::Key_BraceRight, Qt::NoModifier, "}"},
                   {Qt::Key_BraceLeft, Qt::NoModifier, "{"}}},
        ParseCase{"{LEFT 2}",
                  {{Qt::Key_Left, Qt::NoModifier, ""}, {Qt::Key_Left, Qt::NoModifier, ""}}},
        ParseCase{"+(ab)",
                  {{Qt::Key_A, Qt::ShiftModifier, "A"}, {Qt::Key_B, Qt::ShiftModifier, "B"}}},
        ParseCase{"{F1}{bs}",
                  {{Qt::Key_F1, Qt::NoModifier, ""}, {Qt::Key_Backspace, Qt::NoModifier, "\b"}}},
        ParseCase{"", {}}));

// Each text breaks the syntax in its own way: an open brace, an unknown name, a prefix with
// nothing after it, an open group, a stray ) or }, and a count that is no number.
TEST(SendKeysParse, MalformedTextRaisesError5) {
  for (const char* bad : {"{TAB", "{NOSUCHKEY}", "+", "(ab", "ab)", "}", "{LEFT x}"}) {
    try {
      parseSendKeys(QString::fromLatin1(bad));
      ADD_FAILURE() << bad;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), 5) << bad;
    }
  }
  // The error has to come out of the SendKeys call itself, not later when the queued keys would
  // act.
  EXPECT_THROW(SendKeys("{TAB"), RuntimeError);
}

struct AsciiCase {
  int key;
  Qt::KeyboardModifiers modifiers;
  const char* text;
  int keyAscii;
};

TEST(KeyAscii, IsTheCharacterAKeystrokeTypes) {
  // An expected -1 means the stroke has no KeyAscii. The text alone does not decide: Backspace
  // gives 8 even with empty text, Tab and Delete give -1 although they carry a character, and
  // Alt+S gives -1 despite its "s".
  for (const AsciiCase& c : {
           AsciiCase{Qt::Key_4, Qt::NoModifier, "4", '4'},
           AsciiCase{Qt::Key_N, Qt::NoModifier, "n", 110},
           AsciiCase{Qt::Key_Period, Qt::NoModifier, ".", '.'},
           AsciiCase{Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
           AsciiCase{Qt::Key_Backspace, Qt::NoModifier, "", 8},
           AsciiCase{Qt::Key_Return, Qt::NoModifier, "\r", 13},
           AsciiCase{Qt::Key_Enter, Qt::KeypadModifier, "\r", 13},
           AsciiCase{Qt::Key_Escape, Qt::NoModifier, "\x1b", 27},
           AsciiCase{Qt::Key_Tab, Qt::NoModifier, "\t", -1},
           AsciiCase{Qt::Key_Delete, Qt::NoModifier, "\x7f", -1},
           AsciiCase{Qt::Key_Left, Qt::NoModifier, "", -1},
           AsciiCase{Qt::Key_S, Qt::AltModifier, "s", -1},
           AsciiCase{Qt::Key_V, Qt::ControlModifier, "\x16", 22},
       }) {
    EXPECT_EQ(keyAsciiOf(c.key, c.modifiers, QString::fromLatin1(c.text)), c.keyAscii)
        << c.key << " " << c.text;
  }
}

// Round trip: the stroke built for a character must give the same number back, for control codes
// (1, 8, 13, 22, 27) as well as for printable ones up to 0xE9.
TEST(KeyAscii, ReplacementStrokeTypesTheCharacterAgain) {
  for (int k : {8, 13, 27, 1, 22, int('a'), int('Z'), int('7'), int('.'), int('*'), 0xE9}) {
    const KeyStroke s = strokeForKeyAscii(k);
    EXPECT_EQ(keyAsciiOf(s.key, s.modifiers, s.text), k) << k;
  }
}

TEST(KeyCodes, FollowTheRuntimesNumbers) {
  EXPECT_EQ(vbKeyCode(Qt::Key_A, Qt::NoModifier), 65);
  EXPECT_EQ(vbKeyCode(Qt::Key_5, Qt::NoModifier), 53);
  // The keypad modifier separates the two 5 keys: 53 in the top row, 101 on the keypad.
  EXPECT_EQ(vbKeyCode(Qt::Key_5, Qt::KeypadModifier), 101);
  EXPECT_EQ(vbKeyCode(Qt::Key_Delete, Qt::NoModifier), 46);
  EXPECT_EQ(vbKeyCode(Qt::Key_Return, Qt::NoModifier), 13);
  EXPECT_EQ(vbKeyCode(Qt::Key_F2, Qt::NoModifier), 113);
  EXPECT_EQ(vbKeyCode(Qt::Key_Down, Qt::NoModifier), 40);
  // The shift state is a sum of bits: Shift 1 plus Alt 4 gives 5, and Ctrl alone is 2.
  EXPECT_EQ(vbShift(Qt::ShiftModifier | Qt::AltModifier), 5);
  EXPECT_EQ(vbShift(Qt::ControlModifier), 2);
}

}  // namespace
