/*
 * Checks the selection rules of ComboBox on real Qt widgets placed on a form. The fixture fills a
 * list-style box with four entries and records ListIndex() at each onClick, so a test can compare
 * both the number of clicks and the index seen by the handler. Tests that first select an entry
 * clear that record before the step they examine. The last test builds a box with free text
 * instead.
 */
#include "platform/forms/combo_box.h"

#include "platform/forms/form.h"
#include "platform/forms/forms_test_support.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

namespace {

class ComboBoxTest : public ::testing::Test {
 protected:
  ComboBoxTest() {
    list.place(form, 0, 0, 2000, 315);
    for (const char* item : {"Normal", "Mid Cataract", "Dense Cat", "Manual"}) list.AddItem(item);
    // The handler asks for the index rather than receiving it, so the record also shows that the
    // new selection is in place before onClick runs.
    list.onClick = [this] { clicks.push_back(list.ListIndex()); };
  }
  Form form;
  ComboBox list{ComboBox::Style::DropDownList};
  std::vector<int> clicks;
};

TEST_F(ComboBoxTest, FillingTheListSelectsNothingAndFiresNothing) {
  EXPECT_EQ(list.ListCount(), 4);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.Text(), "");
  EXPECT_EQ(list.List(2), "Dense Cat");
  EXPECT_EQ(list.List(9), "");
  list.setListIndex(1);
  // Drops the click of setListIndex(1), so the check at the end covers AddItem() and Clear()
  // alone.
  clicks.clear();
  list.AddItem("Aphakic");
  EXPECT_EQ(list.ListIndex(), 1);
  list.Clear();
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ComboBoxTest, SettingListIndexFiresClickAlsoForTheSameIndex) {
  list.setListIndex(2);
  list.setListIndex(2);
  list.setListIndex(0);
  EXPECT_EQ(clicks, (std::vector<int>{2, 2, 0}));
  EXPECT_EQ(list.Text(), "Normal");
}

TEST_F(ComboBoxTest, IndexOutsideTheListRaisesError380) {
  list.setListIndex(1);
  clicks.clear();
  try {
    // The four entries have the indexes 0 to 3, so 4 is the first one outside.
    list.setListIndex(4);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 380);
  }
  EXPECT_EQ(list.ListIndex(), 1);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ComboBoxTest, SettingTheTextOfAListSelectsTheEntry) {
  list.setText("Dense Cat");
  EXPECT_EQ(list.ListIndex(), 2);
  EXPECT_EQ(clicks, (std::vector<int>{2}));
}

TEST_F(ComboBoxTest, TextTheListLacksRaisesError383AndChangesNothing) {
  list.setListIndex(3);
  clicks.clear();
  try {
    list.setText("21");
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 383);
    EXPECT_EQ(e.description(), "'Text' property is read-only");
  }
  EXPECT_EQ(list.ListIndex(), 3);
  EXPECT_EQ(list.Text(), "Manual");
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ComboBoxTest, TheOperatorsChoiceFiresClick) {
  list.setListIndex(0);
  clicks.clear();
  // The key moves the selection from entry 0 to entry 1, and Qt reports it as a choice by the
  // operator.
  QTest::keyClick(list.widget(), Qt::Key_Down);
  EXPECT_EQ(clicks, (std::vector<int>{1}));
  auto* combo = static_cast<QComboBox*>(list.widget());
  // The index stays at 1, so a handler tied to index changes would miss this choice.
  emit combo->activated(1);  // the same entry chosen again from the open list
  EXPECT_EQ(clicks, (std::vector<int>{1, 1}));
}

TEST(ComboBoxWithText, TextIsFreeAndSelectsOnlyWhenItMatches) {
  Form form;
  ComboBox combo(ComboBox::Style::DropDownCombo);
  combo.place(form, 0, 0, 2000, 315);
  int clicks = 0;
  combo.onClick = [&] { ++clicks; };
  combo.AddItem("1");
  combo.AddItem("2");
  EXPECT_EQ(combo.ListIndex(), -1);
  combo.setText("21");
  EXPECT_EQ(combo.Text(), "21");
  EXPECT_EQ(combo.ListIndex(), -1);
  combo.setListIndex(1);
  EXPECT_EQ(combo.Text(), "2");
  EXPECT_EQ(combo.ListIndex(), 1);
  // Only setListIndex() counts here; adding entries and setting free text fire nothing.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
