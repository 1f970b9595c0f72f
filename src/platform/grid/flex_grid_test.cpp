/*
 * Drives a grid through calls from code and through simulated mouse and key input, then checks
 * cell texts, formats and the order of events. The fixture's handlers append one string per call
 * to a shared log, and many tests compare the whole log, so a missing, extra or misplaced event
 * fails them. Tests place the current cell with moveSilently, which empties the log, before they
 * act. Keys go to the table while no editor is open and to the editor's line edit once there is
 * one.
 */
#include "platform/grid/flex_grid.h"

#include "base/runtime_error.h"
#include "platform/forms/event_errors.h"
#include "platform/forms/system_colors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

std::string str(const QString& s) { return s.toStdString(); }

// A grid laid out like the readings grid (13 x 6, one fixed row, no fixed column, the last
// column hidden) in a window beside another field, with every event written to a log.
class FlexGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The size is set before any text, because a cell index outside the grid raises an error.
    grid.setRows(13);
    grid.setCols(6);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    const char* headers[] = {"#", "ACD", "LT", "VIT", "AL", "Data"};
    for (int c = 0; c < 6; ++c) grid.setTextMatrix(0, c, QString::fromLatin1(headers[c]));
    for (int r = 1; r <= 10; ++r) grid.setTextMatrix(r, 0, QString::number(r));
    grid.setColHidden(5, true);

    grid.onKeyDown = [this](int& code, int shift) {
      log.push_back("KeyDown " + std::to_string(code) + " " + std::to_string(shift));
    };
    grid.onKeyPress = [this](int& ascii) { log.push_back("KeyPress " + std::to_string(ascii)); };
    grid.onAfterRowColChange = [this](int r0, int c0, int r1, int c1) {
      log.push_back("AfterRowColChange " + std::to_string(r0) + "," + std::to_string(c0) + " " +
                    std::to_string(r1) + "," + std::to_string(c1));
    };
    grid.onBeforeEdit = [this](int r, int c, bool& cancel) {
      log.push_back("BeforeEdit " + std::to_string(r) + "," + std::to_string(c));
      // Refuses column 0 and rows 11 and 12, the two rows below the numbered ones. Tests that need
      // an editor therefore work in columns 1 to 4.
      cancel = c == 0 || r > 10;
    };
    grid.onKeyPressEdit = [this](int r, int c, int& ascii) {
      // What the handler sees of the cell while the operator types.
      log.push_back("KeyPressEdit " + std::to_string(ascii) +
                    " cell=" + str(grid.TextMatrix(r, c)));
      // The log entry above is written before the code changes, so it shows the key as typed: 'b'
      // is logged as 98 even though 'c' goes into the editor.
      if (ascii == 'a') ascii = 0;
      if (ascii == 'b') ascii = 'c';
    };
    grid.onAfterEdit = [this](int r, int c) {
      // The text is read back from the grid, so the entry also proves that the edit was stored
      // before the event ran.
      log.push_back("AfterEdit " + std::to_string(r) + "," + std::to_string(c) + " " +
                    str(grid.TextMatrix(r, c)));
    };

    auto* layout = new QVBoxLayout(&window);
    grid.widget()->setParent(&window);
    layout->addWidget(grid.widget());
    layout->addWidget(&other);
    window.resize(500, 400);
    window.show();
    window.activateWindow();
    // Key focus needs an active window. If the window never becomes active, this assertion ends
    // the setup and the test body does not run.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid.table()->setFocus();
    // Errors thrown by handlers during operator input have no caller to reach; they arrive here
    // and become log entries such as "Error 6".
    setUnhandledErrorHandler(
        [this](const RuntimeError& e) { log.push_back("Error " + std::to_string(e.number())); });
  }
  // The handler captures this fixture, so it has to be removed before the fixture is destroyed.
  void TearDown() override { setUnhandledErrorHandler({}); }

  QTableWidget* table() { return grid.table(); }
  // The point is in viewport coordinates, which is why the mouse events are sent to the viewport
  // and not to the table.
  QPoint cellCentre(int row, int col) {
    return table()->visualRect(table()->model()->index(row, col)).center();
  }
  void click(int row, int col) {
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cellCentre(row, col));
  }
  // The open in-place editor, if any.
  QLineEdit* editor() {
    // Qt may delete a closed editor later than it hides it, so a hidden line edit does not count
    // as open.
    for (QLineEdit* e : table()->findChildren<QLineEdit*>()) {
      if (e->isVisible()) return e;
    }
    return nullptr;
  }
  void typeIntoEditor(const char* text) {
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), QString::fromLatin1(text));
  }
  void pressInEditor(Qt::Key key) {
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), key);
  }
  // Silent only as far as the log goes: setRow and setCol still raise their events, possibly by
  // way of an intermediate cell, and clearing the log drops those along with all earlier entries.
  void moveSilently(int row, int col) {
    grid.setRow(row);
    grid.setCol(col);
    log.clear();
  }

  QWidget window;
  QLineEdit other;  // declared after the window: destroyed before it, as its child
  FlexGrid grid;
  Log log;
};

TEST_F(FlexGridTest, CellsFromCodeRaiseNoEvent) {
  log.clear();
  EXPECT_EQ(grid.TextMatrix(3, 2), QString());
  grid.setTextMatrix(3, 2, QStringLiteral("0.60"));
  EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("0.60"));
  moveSilently(3, 2);
  EXPECT_EQ(grid.Text(), QStringLiteral("0.60"));
  grid.setText(QString());
  EXPECT_EQ(grid.TextMatrix(3, 2), QString());
  grid.setCellBackColor(5, 0, 5, 1, 0xFF0000);
  grid.setCellFontBold(11, 0, 11, 5, true);
  // log.front() is evaluated only when the expectation fails, and then the log has an entry.
  EXPECT_TRUE(log.empty()) << log.front();

  // Valid rows are 0 to 12 and valid columns 0 to 5, so these are one past each end and one below
  // zero.
  for (auto [row, col] : {std::pair{13, 0}, {0, 6}, {-1, 0}}) {
    try {
      grid.TextMatrix(row, col);
      ADD_FAILURE() << row << "," << col;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), 381);
    }
  }
}

TEST_F(FlexGridTest, RangeFormatsStayUntilSetAgain) {
  EXPECT_EQ(grid.CellBackColor(0, 1), FlexGrid::kFixedBackColor);
  EXPECT_EQ(grid.CellBackColor(5, 1), FlexGrid::kCellBackColor);

  grid.setCellBackColor(5, 1, 5, 0, 0xFF0000);  // corners in any order
  grid.setCellForeColor(5, 0, 5, 1, 0xFFFFFF);
  grid.setCellFontBold(11, 0, 11, 5, true);
  grid.setTextMatrix(5, 0, QStringLiteral("21.00"));
  grid.setTextMatrix(5, 0, QString());  // emptying a cell keeps its format
  for (int c = 0; c <= 1; ++c) {
    EXPECT_EQ(grid.CellBackColor(5, c), 0xFF0000u);
    EXPECT_EQ(grid.CellForeColor(5, c), 0xFFFFFFu);
  }
  // The neighbours to the right and above keep the default, which shows that the range did not
  // spill over.
  EXPECT_EQ(grid.CellBackColor(5, 2), FlexGrid::kCellBackColor);
  EXPECT_EQ(grid.CellBackColor(4, 0), FlexGrid::kCellBackColor);
  for (int c = 0; c < 6; ++c) EXPECT_TRUE(grid.CellFontBold(11, c));
  EXPECT_FALSE(grid.CellFontBold(12, 0));

  // A one-cell range: (5,1) turns from white to black while (5,0), coloured by the same earlier
  // call, stays white.
  grid.setCellForeColor(5, 1, 5, 1, 0x000000);
  EXPECT_EQ(grid.CellForeColor(5, 1), 0u);
  EXPECT_EQ(grid.CellForeColor(5, 0), 0xFFFFFFu);
}

TEST_F(FlexGridTest, FormatsArePainted) {
  grid.setCellBackColor(5, 0, 5, 1, 0xFF0000);
  moveSilently(8, 3);  // the current cell is drawn highlighted: keep it away
  const QImage image = table()->viewport()->grab().toImage();
  const auto colourAt = [&](int row, int col) {
    const QRect cell = table()->visualRect(table()->model()->index(row, col));
    // Samples three pixels in from the corner, to read the cell's fill and not its edge.
    return toOleColor(image.pixelColor(cell.topLeft() + QPoint(3, 3)));
  };
  EXPECT_EQ(colourAt(0, 1), FlexGrid::kFixedBackColor);
  EXPECT_EQ(colourAt(5, 0), 0xFF0000u);
  EXPECT_EQ(colourAt(5, 1), 0xFF0000u);
  EXPECT_EQ(colourAt(6, 1), FlexGrid::kCellBackColor);
}

TEST_F(FlexGridTest, ColumnLayout) {
  const int widths[] = {390, 750, 750, 750, 750, 960};
  for (int c = 0; c < 6; ++c) {
    grid.setColWidth(c, widths[c]);
    grid.setColAlignment(c, c == 5 ? 9 : 4);
  }
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(grid.ColWidth(c), widths[c]) << c;
    EXPECT_EQ(grid.ColAlignment(c), c == 5 ? 9 : 4);
  }
  // A pixel is 15 twips at 96 dpi, so 750 twips make 50 pixels.
  EXPECT_EQ(table()->columnWidth(1), 50);
  EXPECT_TRUE(grid.ColHidden(5));
  EXPECT_TRUE(table()->isColumnHidden(5));
  EXPECT_FALSE(grid.ColHidden(4));
  // A hidden column still holds its text.
  grid.setTextMatrix(2, 5, QStringLiteral("1,2,3"));
  EXPECT_EQ(grid.TextMatrix(2, 5), QStringLiteral("1,2,3"));
  // Alignments run from 0 to 9, so 10 is the first value refused.
  EXPECT_THROW(grid.setColAlignment(1, 10), RuntimeError);
}

TEST_F(FlexGridTest, MovingTheCurrentCellFromCodeRaisesAfterRowColChange) {
  moveSilently(1, 1);
  grid.setRow(4);
  grid.setRow(4);  // no move, no event
  grid.setCol(3);
  EXPECT_EQ(log, (Log{"AfterRowColChange 1,1 4,1", "AfterRowColChange 4,1 4,3"}));
  EXPECT_EQ(grid.Row(), 4);
  EXPECT_EQ(grid.Col(), 3);

  // From code, a failing handler's error reaches the code that moved the cell.
  grid.onAfterRowColChange = [](int, int, int, int) {
    throw RuntimeError(13, QStringLiteral("Type mismatch"));
  };
  EXPECT_THROW(grid.setRow(6), RuntimeError);
  // The move takes effect before the event is raised, and a failing handler does not undo it.
  EXPECT_EQ(grid.Row(), 6);
}

TEST_F(FlexGridTest, TheOperatorMovesTheCurrentCellButNotOntoTheHeader) {
  moveSilently(1, 1);
  click(3, 2);
  // The header click neither moves the current cell nor adds a log entry.
  click(0, 4);  // the header row
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(log, (Log{"AfterRowColChange 1,1 3,2"}));

  moveSilently(1, 2);
  QTest::keyClick(table(), Qt::Key_Up);
  EXPECT_EQ(grid.Row(), 1);
  QTest::keyClick(table(), Qt::Key_Down);
  // Up from row 1 would land on the fixed row, so it logs its key (38) but no move. Down (40) logs
  // both. Arrows produce no character and hence no KeyPress.
  EXPECT_EQ(log, (Log{"KeyDown 38 0", "KeyDown 40 0", "AfterRowColChange 1,2 2,2"}));
}

TEST_F(FlexGridTest, KeysWithoutAnEditor) {
  moveSilently(4, 1);
  QTest::keyClick(table(), Qt::Key_Delete);
  QTest::keyClick(table(), Qt::Key_Delete, Qt::ShiftModifier);
  QTest::keyClick(table(), Qt::Key_Escape);
  QTest::keyClick(table(), 'x');  // the grid is not editable yet
  // Shift arrives as a key of its own (16) before the shifted Delete. Delete has no KeyPress,
  // while Escape has one. For 'x', KeyDown carries the key code 88 and KeyPress the character code
  // 120.
  EXPECT_EQ(log, (Log{"KeyDown 46 0", "KeyDown 16 1", "KeyDown 46 1", "KeyDown 27 0", "KeyPress 27",
                      "KeyDown 88 0", "KeyPress 120"}));
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(grid.TextMatrix(4, 1), QString());
}

TEST_F(FlexGridTest, ATypedDigitStartsTheEditAndGoesThroughTheKeyFilter) {
  grid.setEditable(true);
  grid.setTextMatrix(2, 2, QStringLiteral("0.6"));
  moveSilently(2, 2);
  QTest::keyClick(table(), '7');
  typeIntoEditor("5");
  EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("0.6")) << "stored only when the edit ends";
  pressInEditor(Qt::Key_Return);
  // The 7 passes through the grid's key events and then the edit filter; the 5 goes to the open
  // editor and meets the filter alone. The typed text replaces 0.6 instead of extending it, giving
  // 75.
  EXPECT_EQ(log, (Log{"KeyDown 55 0", "KeyPress 55", "BeforeEdit 2,2", "KeyPressEdit 55 cell=0.6",
                      "KeyPressEdit 53 cell=0.6", "AfterEdit 2,2 75"}));
  EXPECT_EQ(editor(), nullptr);
}

TEST_F(FlexGridTest, TheKeyFilterRefusesOrChangesKeys) {
  grid.setEditable(true);
  grid.setTextMatrix(3, 1, QStringLiteral("12"));
  moveSilently(3, 1);
  QTest::keyClick(table(), Qt::Key_F2);  // keeps the text, caret at its end
  typeIntoEditor("ab3");
  pressInEditor(Qt::Key_Backspace);
  typeIntoEditor("4");
  pressInEditor(Qt::Key_Return);
  // From 12, the a is refused, b becomes c and 3 is added, giving 12c3. Backspace then leaves 12c,
  // and 4 makes 12c4.
  EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("12c4"));
  // Backspace passes through the filter as 8, but the Return that ends the edit does not.
  EXPECT_EQ(log, (Log{"KeyDown 113 0", "BeforeEdit 3,1", "KeyPressEdit 97 cell=12",
                      "KeyPressEdit 98 cell=12", "KeyPressEdit 51 cell=12",
                      "KeyPressEdit 8 cell=12", "KeyPressEdit 52 cell=12", "AfterEdit 3,1 12c4"}));

  // A refused starting key opens the editor on the old text.
  log.clear();
  QTest::keyClick(table(), 'a');
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(editor()->text(), QStringLiteral("12c4"));
  pressInEditor(Qt::Key_Escape);
}

TEST_F(FlexGridTest, AFailingKeyFilterRefusesTheKey) {
  grid.setEditable(true);
  moveSilently(3, 1);
  grid.onKeyPressEdit = [](int, int, int& ascii) {
    // This handler replaces the logging one. The 9 is dropped when it throws, while 1 and 2 go in
    // and leave 12.
    if (ascii == '9') throw RuntimeError(6, QStringLiteral("Overflow"));
  };
  QTest::keyClick(table(), '1');
  typeIntoEditor("92");
  pressInEditor(Qt::Key_Return);
  EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("12"));
  EXPECT_NE(std::find(log.begin(), log.end(), "Error 6"), log.end());
}

TEST_F(FlexGridTest, CancelledOrImpossibleEditsKeepTheCellClosed) {
  grid.setEditable(true);
  grid.setTextMatrix(4, 0, QStringLiteral("4"));
  moveSilently(4, 0);
  QTest::keyClick(table(), '5');  // BeforeEdit cancels column 0
  EXPECT_EQ(editor(), nullptr);
  // The cancel comes before the key filter, so no KeyPressEdit follows.
  EXPECT_EQ(log, (Log{"KeyDown 53 0", "KeyPress 53", "BeforeEdit 4,0"}));
  EXPECT_EQ(grid.TextMatrix(4, 0), QStringLiteral("4"));

  moveSilently(0, 1);  // code may make the header current; it is never edited
  grid.EditCell();
  EXPECT_EQ(editor(), nullptr);
  // A fixed cell is turned down before onBeforeEdit is raised.
  EXPECT_TRUE(log.empty());

  grid.setEditable(false);
  // Column 1 is one the fixture's handler would allow, so only the editable flag can stop this
  // edit.
  moveSilently(4, 1);
  QTest::keyClick(table(), Qt::Key_F2);
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(log, (Log{"KeyDown 113 0"}));
}

TEST_F(FlexGridTest, EscapeDropsTheEdit) {
  grid.setEditable(true);
  grid.setTextMatrix(2, 3, QStringLiteral("16.20"));
  moveSilently(2, 3);
  QTest::keyClick(table(), '9');
  pressInEditor(Qt::Key_Escape);
  EXPECT_EQ(editor(), nullptr);
  EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("16.20"));
  // The key filter's entry is still the last one, so Escape raised no AfterEdit.
  EXPECT_EQ(log.back(), "KeyPressEdit 57 cell=16.20");
}

TEST_F(FlexGridTest, LeavingTheEditorStoresTheEdit) {
  grid.setEditable(true);
  moveSilently(2, 3);
  QTest::keyClick(table(), '4');
  ASSERT_NE(editor(), nullptr);
  // Losing the focus stores the text and closes the editor before setFocus returns, so the checks
  // below need no waiting.
  other.setFocus();
  EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("4"));
  EXPECT_EQ(log.back(), "AfterEdit 2,3 4");
  EXPECT_EQ(editor(), nullptr);

  // Clicking another cell ends the edit before the current cell moves.
  table()->setFocus();
  log.clear();
  QTest::keyClick(table(), '8');
  click(6, 1);
  // The cell still reads 4 from the first edit while 8 is typed, and AfterEdit names the old cell
  // before the move is announced.
  EXPECT_EQ(log, (Log{"KeyDown 56 0", "KeyPress 56", "BeforeEdit 2,3", "KeyPressEdit 56 cell=4",
                      "AfterEdit 2,3 8", "AfterRowColChange 2,3 6,1"}));
}

TEST_F(FlexGridTest, DoubleClickAndEditCellOpenTheEditorOnTheText) {
  grid.setEditable(true);
  grid.setTextMatrix(7, 4, QStringLiteral("23.45"));
  moveSilently(7, 4);
  QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, cellCentre(7, 4));
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(editor()->text(), QStringLiteral("23.45"));
  // Nothing is selected, so a typed character adds to the text; below, 6 turns 23.45 into 23.456.
  EXPECT_EQ(editor()->selectedText(), QString());
  pressInEditor(Qt::Key_Return);
  // No character started this edit, so there is no KeyPressEdit. AfterEdit comes even though the
  // text is unchanged.
  EXPECT_EQ(log, (Log{"BeforeEdit 7,4", "AfterEdit 7,4 23.45"}));

  log.clear();
  grid.EditCell();
  ASSERT_NE(editor(), nullptr);
  typeIntoEditor("6");
  pressInEditor(Qt::Key_Enter);
  EXPECT_EQ(grid.TextMatrix(7, 4), QStringLiteral("23.456"));
}

// Runs without the fixture and never calls setEditable, so it covers the default state, in which
// editing is off.
TEST(FlexGridIolLayout, AReadOnlyGridTakesNoEdit) {
  FlexGrid grid;
  grid.setRows(10);
  grid.setCols(2);
  grid.setFixedRows(1);
  grid.setFixedCols(0);
  EXPECT_EQ(grid.Rows(), 10);
  EXPECT_EQ(grid.Cols(), 2);
  // With one fixed row, the current cell starts on the first row below it.
  EXPECT_EQ(grid.Row(), 1);
  bool edited = false;
  grid.onBeforeEdit = [&](int, int, bool&) { edited = true; };
  grid.widget()->show();
  QTest::keyClick(grid.table(), '5');
  grid.EditCell();
  EXPECT_FALSE(edited);
  EXPECT_EQ(grid.TextMatrix(1, 0), QString());
}

}  // namespace
