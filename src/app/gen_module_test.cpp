// Tests of the shared numeric helpers and the standard error report.
#include "app/gen_module.h"
#include "app/error_report.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/label.h"
#include "platform/forms/message_service.h"
#include "platform/forms/text_box.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>

namespace {

struct DoubleCase {
  const char* text;
  double value;
};

TEST(GetDouble, ReadsTheLeadingNumberOfTheCleanedText) {
  const DoubleCase cases[] = {
      {"", 0},          {" ", 0},           {"12,5", 125},   {"12 %", 12},   {"-3.5", -3.5},
      {".5", 0.5},      {"abc", 0},         {"7.5mm", 7.5},  {"12abc", 12},  {"1,234.5", 1234.5},
      {"  44 ", 44},    {"-", 0},           {".", 0},        {"1e3", 1000},  {"1e", 1},
      {"2.5E-1", 0.25}, {"+7", 7},          {"-.25", -0.25}, {"1.2.3", 1.2}, {"0.00", 0},
      {"1e-400", 0},    {"23.456", 23.456}, {"- 5", -5},     {"%", 0},
  };
  ScriptedMessages boxes;
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(mGet_Double(QString::fromUtf8(c.text)), c.value) << c.text;
  EXPECT_TRUE(boxes.shown.empty());
}

TEST(GetDouble, OverflowGivesTheModuleReportAndZero) {
  setAppTitle(QStringLiteral("Vantaro Tessel2E"));
  ScriptedMessages boxes;
  EXPECT_EQ(mGet_Double(QStringLiteral("1e400")), 0);
  EXPECT_EQ(mGet_Double(QString(400, QLatin1Char('9'))), 0);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text,
            QStringLiteral("Overflow\r\nin Vantaro Tessel2E.GenModule.mGet_Double at line 0"));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Vantaro Tessel2E"));
  EXPECT_EQ(boxes.shown[0].buttons, MsgBoxStyle::vbOKOnly);
}

TEST(GetDouble, OnlyTooLargeNumbersOverflow) {
  setAppTitle(QStringLiteral("Vantaro Tessel2E"));
  ScriptedMessages boxes;
  EXPECT_EQ(mGet_Double(QStringLiteral("0.001e400")), 0);  // 1E+397
  EXPECT_EQ(mGet_Double(QStringLiteral("-5e99999999999999999999")), 0);
  EXPECT_EQ(mGet_Double(QStringLiteral("1e9223372036854775807")), 0);
  EXPECT_EQ(boxes.shown.size(), 3u);
  boxes.shown.clear();
  for (const char* tiny :
       {"123e-400", "0.0000001e-320", "5e-99999999999999999999", "0.01e-9223372036854775808"})
    EXPECT_EQ(mGet_Double(QString::fromLatin1(tiny)), 0) << tiny;
  EXPECT_TRUE(boxes.shown.empty());
}

// Typing into an empty K1 box one key at a time, as the key filter sees each key.
QString typeK1(QString text, const QString& keys, int selLength = 0) {
  for (QChar key : keys) {
    int code = key == QLatin1Char('\b') ? 8 : key.unicode();
    int result = mValidateNoKey(text, QStringLiteral("dK1"), 5, selLength, code, true, 2);
    if (result == 8)
      text.chop(1);
    else if (result != 0)
      text = (selLength > 0 ? QString() : text) + QChar(result);
    selLength = 0;
  }
  return text;
}

TEST(ValidateNo, KeratometryFieldRules) {
  struct Case {
    const char* start;
    const char* keys;
    int selLength;
    const char* expected;
  } cases[] = {
      {"", "434", 0, "43"},        // a third digit before the point is refused
      {"43", "5", 2, "5"},         // with both digits selected typing replaces them
      {"", "43.25", 0, "43.25"},   // then the point and two decimals
      {"43.2", ".", 0, "43.2"},    // a second point is refused
      {"", "e-x", 0, ""},          // letters and the minus sign are refused
      {"4", "n", 0, "4n"},         // code 110 passes, as the original filter lets it
      {"43.25", "\b", 0, "43.2"},  // backspace always passes
      {"43", "\b", 0, "4"},       {"43", ".", 0, "43."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(typeK1(QString::fromUtf8(c.start), QString::fromUtf8(c.keys), c.selLength),
              QString::fromUtf8(c.expected))
        << c.start << " + " << c.keys;
}

TEST(ValidateNo, TagsDecideTheRule) {
  // Any tag not starting with n or d passes every key.
  for (const char* tag : {"", "x", "D1", "N"})
    EXPECT_EQ(mValidateNoKey("123", QString::fromUtf8(tag), 5, 0, 'q', true, 2), 'q') << tag;
  // "n" without the mode flag: digits, backspace and code 110 only.
  EXPECT_EQ(mValidateNoKey("1", "n1", 5, 0, '7', false, 0), '7');
  EXPECT_EQ(mValidateNoKey("1", "n1", 5, 0, '.', false, 0), 0);
  EXPECT_EQ(mValidateNoKey("1", "n1", 5, 0, 110, false, 0), 110);
  // "d" without the mode flag has no selection exception.
  EXPECT_EQ(mValidateNoKey("43", "dX", 5, 2, '5', false, 2), 0);
  EXPECT_EQ(mValidateNoKey("43", "dX", 5, 2, '5', true, 2), '5');
}

TEST(ValidateNo, FiltersKeysTypedIntoARealBox) {
  TextBox box;
  box.setTag(QStringLiteral("dK1"));
  box.setMaxLength(5);
  box.onKeyPress = [&](int& key) { key = mValidateNo(box, key, true, 2); };
  QTest::keyClicks(box.widget(), QStringLiteral("434"));
  EXPECT_EQ(box.Text(), QStringLiteral("43"));
  QTest::keyClicks(box.widget(), QStringLiteral(".2.5"));
  EXPECT_EQ(box.Text(), QStringLiteral("43.25"));
}

// A window's worth of controls, each holding something for mClear_All to clear.
struct ClearableControls {
  ClearableControls() {
    box.setText(QStringLiteral("Smith"));
    box.onChange = [this] { ++boxChanges; };
    label.setCaption(QStringLiteral("43.25"));
    for (ComboBox* list : {&editable, &entries}) {
      list->AddItem(QStringLiteral("1"));
      list->AddItem(QStringLiteral("2"));
      list->setListIndex(1);
    }
  }
  std::vector<Control*> all() { return {&box, &label, &editable, &entries}; }

  TextBox box;
  Label label;
  ComboBox editable{ComboBox::Style::DropDownCombo};
  ComboBox entries{ComboBox::Style::DropDownList};
  int boxChanges = 0;
};

TEST(ClearAll, EmptiesTheFlaggedKindsOfControl) {
  struct Case {
    const char* name;
    bool texts, lists, labels;
    const char* boxText;
    const char* labelCaption;
    int editableEntries;
  } cases[] = {
      // The window's load asks for the texts alone.
      {"texts", true, false, false, "", "43.25", 2},
      {"lists", false, true, false, "Smith", "43.25", 0},
      {"labels", false, false, true, "Smith", "", 2},
  };
  for (const Case& c : cases) {
    ClearableControls w;
    mClear_All(w.all(), c.texts, c.lists, false, false, c.labels);
    EXPECT_EQ(w.box.Text(), QString::fromUtf8(c.boxText)) << c.name;
    EXPECT_EQ(w.boxChanges, c.texts ? 1 : 0) << c.name;  // emptied as the operator would
    EXPECT_EQ(w.label.Caption(), QString::fromUtf8(c.labelCaption)) << c.name;
    EXPECT_EQ(w.editable.ListCount(), c.editableEntries) << c.name;
    // A list of entries only keeps its entries and always loses its choice.
    EXPECT_EQ(w.entries.ListCount(), 2) << c.name;
    EXPECT_EQ(w.entries.ListIndex(), -1) << c.name;
  }
}

TEST(StandardReport, NamesTheWindowOrTheModule) {
  setAppTitle(QStringLiteral("Vantaro Tessel2E"));
  EXPECT_EQ(
      standardReportText("Type mismatch", "frmPatn", "txtFld_GotFocus", 0),
      QStringLiteral("Type mismatch\r\nin Vantaro Tessel2E.frmPatn.txtFld_GotFocus at line 0"));
  setAppTitle(QStringLiteral("Vantaro Tessel2"));
  EXPECT_EQ(standardReportText("Overflow", "GenModule", "mGet_Double", 0),
            QStringLiteral("Overflow\r\nin Vantaro Tessel2.GenModule.mGet_Double at line 0"));
}

TEST(StandardReport, GoesOnWithTheNextStatement) {
  setAppTitle(QStringLiteral("Vantaro Tessel2E"));
  ScriptedMessages boxes;
  ErrorReport report(QStringLiteral("frmPatn"), QStringLiteral("cmdStart_Comm"));
  int done = 0;
  report.line(470, [&] { throw RuntimeError(8002, QStringLiteral("Invalid Port Number")); });
  report.line(480, [&] { ++done; });
  report.step([&] { throw RuntimeError(11, QStringLiteral("Division by zero")); });
  report.step([&] { ++done; });
  EXPECT_EQ(done, 2);
  EXPECT_EQ(report.failures(), 2);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text,
            QStringLiteral(
                "Invalid Port Number\r\nin Vantaro Tessel2E.frmPatn.cmdStart_Comm at line 470"));
  EXPECT_TRUE(boxes.shown[1].text.endsWith(QStringLiteral("cmdStart_Comm at line 0")));
}

}  // namespace
