/*
 * Implements an editable grid control with fixed header cells on top of QTableWidget. GridTable
 * turns keys, clicks and cursor moves into calls on FlexGrid, GridDelegate paints cells and
 * filters what is typed in the editor, and FlexGrid holds the state and raises the program's
 * events. Each change of shape must end in reshape(), which gives every cell an item and brings
 * the per-column lists and the current cell into line. An edit runs from startEdit through
 * filterEditKey and storeEdit to editorClosed. While m_silent is above zero, moves of the current
 * cell are recorded but raise no event from currentMoved.
 */
#include "platform/grid/flex_grid.h"

#include "base/runtime_error.h"
#include "platform/forms/event_errors.h"
#include "platform/forms/key_codes.h"
#include "platform/forms/system_colors.h"
#include "platform/forms/twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include <utility>

namespace {

// Formats are kept on the items under roles of the grid's own, so Qt's painting ignores them until
// styleCell translates them.
constexpr int kBackRole = Qt::UserRole + 1;  // OleColor set by the program
constexpr int kForeRole = Qt::UserRole + 2;
constexpr int kBoldRole = Qt::UserRole + 3;
constexpr long kSubscriptOutOfRange = 381;
constexpr int kAlignGeneral = 9;
constexpr int kDefaultRowHeightPx = 16;
constexpr int kDefaultColWidthPx = 64;

[[noreturn]] void raiseOutOfRange() {
  throw RuntimeError(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"),
                     QStringLiteral("FlexGrid"));
}

[[noreturn]] void raiseInvalidValue() {
  throw RuntimeError(RuntimeErrors::kInvalidPropertyValue, QStringLiteral("Invalid property value"),
                     QStringLiteral("FlexGrid"));
}

// Decides the side for general alignment: " 12.5 " counts as a number, while "12 kg" and blank
// text do not.
bool looksNumeric(const QString& text) {
  bool ok = false;
  const QString t = text.trimmed();
  t.toDouble(&ok);
  return ok && !t.isEmpty();
}

Qt::Alignment alignmentOf(int alignment, const QString& text) {
  if (alignment == kAlignGeneral) {
    return (looksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
  }
  static constexpr Qt::AlignmentFlag kHorizontal[] = {Qt::AlignLeft, Qt::AlignHCenter,
                                                      Qt::AlignRight};
  static constexpr Qt::AlignmentFlag kVertical[] = {Qt::AlignTop, Qt::AlignVCenter,
                                                    Qt::AlignBottom};
  // Values 0 to 8 run down the three vertical places, then on to the next horizontal one: 7 gives
  // 7 / 3 = 2, right, and 7 % 3 = 1, centred vertically. setColAlignment keeps the value in range,
  // and 9 has been handled above.
  return kHorizontal[alignment / 3] | kVertical[alignment % 3];
}

bool isNavigationKey(int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return true;
    default:
      return false;
  }
}

// Codes below 32 other than backspace do nothing, so a key refused as 0 leaves the text alone.
// Both edits act on the selection first, if there is one.
void typeInto(QLineEdit* edit, int keyAscii) {
  if (keyAscii == 8) {
    edit->backspace();
  } else if (keyAscii >= 32) {
    edit->insert(QString(QChar(char16_t(keyAscii))));
  }
}

}  // namespace

// The table widget: keeps the operator off fixed cells and hands keys, clicks and editor ends to
// the grid.
class GridTable : public QTableWidget {
 public:
  explicit GridTable(FlexGrid* grid) : m_grid(grid) {}
  // Cuts the link back to the grid. Every override tests m_grid, so afterwards the table behaves
  // as a plain QTableWidget.
  void detach() { m_grid = nullptr; }
  bool editing() const { return state() == EditingState; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Keys come here after the grid's KeyDown and KeyPress events; keys an editor leaves
    // unhandled come here too and are Qt's.
    if (!m_grid || editing()) {
      QTableWidget::keyPressEvent(event);
      return;
    }
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
      m_grid->startEdit(0, true);
      return;
    }
    const int typed = keyAsciiOf(event->key(), event->modifiers(), event->text());
    // The character that opens the editor is passed along, so that it becomes the first one typed.
    // Backspace, 8, opens nothing.
    if (typed >= 32) {
      m_grid->startEdit(typed, true);
      return;
    }
    if (isNavigationKey(event->key())) {
      QTableWidget::keyPressEvent(event);
      return;
    }
    event
        ->ignore();  // Enter, Escape, Delete: nothing for the grid itself, the window may want them
  }

  // A click on a fixed cell only takes the focus; the current cell stays where it is because Qt
  // never sees the press.
  void mousePressEvent(QMouseEvent* event) override {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (m_grid && index.isValid() && m_grid->isFixed(index.row(), index.column())) {
      setFocus(Qt::MouseFocusReason);
      event->accept();
      return;
    }
    QTableWidget::mousePressEvent(event);
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableWidget::mouseDoubleClickEvent(event);
    // A double click on a fixed cell or on empty space leaves the current cell elsewhere; without
    // the comparison it would open that other cell.
    if (m_grid && index.isValid() && index == currentIndex()) m_grid->startEdit(0, true);
  }

  // Keeps keyboard moves out of the fixed area: with one fixed row, a move that would land on row
  // 0 lands on row 1. If no free cell exists, the cursor stays put.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    const QModelIndex to = QTableWidget::moveCursor(action, modifiers);
    if (!m_grid || !to.isValid()) return to;
    const int row = std::max(to.row(), m_grid->FixedRows());
    const int col = std::max(to.column(), m_grid->FixedCols());
    if (row >= rowCount() || col >= columnCount()) return currentIndex();
    return model()->index(row, col);
  }

  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
    QTableWidget::currentChanged(current, previous);  // closes an open editor first
    if (m_grid && current.isValid()) m_grid->currentMoved(current.row(), current.column());
  }

  // The base class ends the edit first, so the after-edit handler no longer finds the table
  // editing.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    QTableWidget::closeEditor(editor, hint);
    if (m_grid) m_grid->editorClosed();
  }

 private:
  FlexGrid* m_grid;
};

// Paints cells with the grid's formats and runs the in-place editor with its key filter.
class GridDelegate : public QStyledItemDelegate {
 public:
  GridDelegate(FlexGrid* grid, QObject* parent) : QStyledItemDelegate(parent), m_grid(grid) {}
  void detach() { m_grid = nullptr; }
  QLineEdit* editor() const { return m_editor; }

  // Styles the editor through initStyleOption, so it shows the cell's own alignment and font. It
  // is remembered in m_editor because startEdit needs it right after Qt has opened it; the
  // QPointer turns null when Qt deletes the editor.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    QStyleOptionViewItem styled = option;
    initStyleOption(&styled, index);
    edit->setAlignment(styled.displayAlignment);
    edit->setFont(styled.font);
    m_editor = edit;
    return edit;
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    (void)model;
    // The text goes through the grid rather than straight to the model, so that editorClosed can
    // tell a stored edit from an abandoned one.
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && m_grid) {
      m_grid->storeEdit(index.row(), index.column(), edit->text());
    }
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_grid) m_grid->styleCell(option, index.row(), index.column());
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && m_grid && event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Up:
        case Qt::Key_Down:
          // The commit must come before the close: it leads to storeEdit, whose mark editorClosed
          // then reads. The key is consumed, so Up, Down and Tab end the edit without moving to
          // another cell.
          emit commitData(edit);
          emit closeEditor(edit, QAbstractItemDelegate::NoHint);
          return true;
        case Qt::Key_Escape:
          // Nothing is committed here, so the cell keeps its text and no after-edit event follows.
          emit closeEditor(edit, QAbstractItemDelegate::RevertModelCache);
          return true;
        default:
          break;
      }
      const int typed = keyAsciiOf(key->key(), key->modifiers(), key->text());
      // Only keys that change text by a character pass the filter; Left, Right and the like go on
      // to the editor as usual.
      if (typed == 8 || typed >= 32) {
        const int accepted = m_grid->filterEditKey(typed);
        if (accepted == typed) return false;  // the editor types it
        // The handler changed the key, so the replacement is typed here and the original is
        // swallowed: 97 turned into 65 enters "A" instead of "a", and 0 enters nothing.
        typeInto(edit, accepted);
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
  }

 private:
  FlexGrid* m_grid;
  mutable QPointer<QLineEdit> m_editor;
};

// The table receives this pointer before the grid's own members exist, which works because its
// constructor merely stores it.
FlexGrid::FlexGrid() : Control(new GridTable(this)) {
  m_table = static_cast<GridTable*>(widget());
  m_delegate = new GridDelegate(this, m_table);
  m_table->setItemDelegate(m_delegate);
  m_table->horizontalHeader()->hide();
  m_table->verticalHeader()->hide();
  m_table->horizontalHeader()->setMinimumSectionSize(1);
  m_table->horizontalHeader()->setDefaultSectionSize(kDefaultColWidthPx);
  m_table->verticalHeader()->setMinimumSectionSize(1);
  m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_table->verticalHeader()->setDefaultSectionSize(kDefaultRowHeightPx);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);  // editing starts here, not in Qt
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
  // Tab moves the focus on to the next control instead of walking through the cells.
  m_table->setTabKeyNavigation(false);
  m_table->setWordWrap(false);
  m_table->setCornerButtonEnabled(false);
  ++m_silent;
  m_table->setRowCount(2);
  m_table->setColumnCount(2);
  --m_silent;
  reshape();
}

// Whatever the table or an open editor still does from here on must not call into a grid that is
// being destroyed.
FlexGrid::~FlexGrid() {
  if (m_table) m_table->detach();
  if (m_delegate) m_delegate->detach();
}

QTableWidget* FlexGrid::table() const { return m_table; }

int FlexGrid::Rows() const { return m_table->rowCount(); }

// Qt may move the current cell while rows go, so that is silenced and reshape settles the final
// place. The fixed rows shrink along: three fixed rows become two when only two rows are left.
void FlexGrid::setRows(int rows) {
  if (rows < 0) raiseInvalidValue();
  ++m_silent;
  m_table->setRowCount(rows);
  --m_silent;
  m_fixedRows = std::min(m_fixedRows, rows);
  reshape();
}

int FlexGrid::Cols() const { return m_table->columnCount(); }

void FlexGrid::setCols(int cols) {
  if (cols < 0) raiseInvalidValue();
  ++m_silent;
  m_table->setColumnCount(cols);
  --m_silent;
  m_fixedCols = std::min(m_fixedCols, cols);
  reshape();
}

void FlexGrid::setFixedRows(int rows) {
  if (rows < 0 || rows > Rows()) raiseInvalidValue();
  m_fixedRows = rows;
  reshape();
}

void FlexGrid::setFixedCols(int cols) {
  if (cols < 0 || cols > Cols()) raiseInvalidValue();
  m_fixedCols = cols;
  reshape();
}

// Restores what the other methods rely on. Items that exist keep their text and formats, and new
// columns start with general alignment and the default width. It visits every cell, so its cost
// grows with rows times columns.
void FlexGrid::reshape() {
  const int rows = Rows();
  const int cols = Cols();
  m_colAlignment.resize(std::size_t(cols), kAlignGeneral);
  m_colWidth.resize(std::size_t(cols), -1);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      QTableWidgetItem* cell = m_table->item(r, c);
      if (!cell) {
        cell = new QTableWidgetItem;
        m_table->setItem(r, c, cell);
      }
      // Fixed cells stay enabled because Qt refuses to make a disabled cell current, and the
      // program may set Row or Col to a fixed one.
      cell->setFlags(isFixed(r, c) ? Qt::ItemIsEnabled
                                   : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    }
  }
  // The current cell stays where it was if it still exists, out of the fixed area.
  int row = m_table->currentRow();
  int col = m_table->currentColumn();
  if (rows == 0 || cols == 0) {
    m_row = m_col = -1;
    return;
  }
  // A current row of -1 or inside the fixed area goes to the first free row. If all rows are
  // fixed, say 2 of 2, the minimum picks row 1, the last one, instead of an index past the end.
  if (row < m_fixedRows || row >= rows) row = std::min(m_fixedRows, rows - 1);
  if (col < m_fixedCols || col >= cols) col = std::min(m_fixedCols, cols - 1);
  ++m_silent;
  m_table->setCurrentCell(row, col);
  --m_silent;
  m_row = row;
  m_col = col;
}

void FlexGrid::checkRow(int row) const {
  if (row < 0 || row >= Rows()) raiseOutOfRange();
}

void FlexGrid::checkCol(int col) const {
  if (col < 0 || col >= Cols()) raiseOutOfRange();
}

void FlexGrid::checkCell(int row, int col) const {
  checkRow(row);
  checkCol(col);
}

// Not null for a cell that passed checkCell, since reshape fills every position; callers use the
// result unchecked.
QTableWidgetItem* FlexGrid::item(int row, int col) const { return m_table->item(row, col); }

QString FlexGrid::TextMatrix(int row, int col) const {
  checkCell(row, col);
  return item(row, col)->text();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
  checkCell(row, col);
  item(row, col)->setText(text);
}

int FlexGrid::Row() const { return m_table->currentRow(); }

int FlexGrid::Col() const { return m_table->currentColumn(); }

void FlexGrid::setRow(int row) {
  checkRow(row);
  // With no current cell the other coordinate is -1, which is raised to 0 to name a real cell.
  moveCurrent(row, std::max(Col(), 0));
}

void FlexGrid::setCol(int col) {
  checkCol(col);
  moveCurrent(std::max(Row(), 0), col);
}

// Moves on the program's behalf. Qt's notification is silenced and the event raised here directly,
// so it comes once and a handler's error reaches the caller. The old place is saved first because
// currentMoved overwrites m_row and m_col even while silent; a move from (1,1) to (3,1) reports 1,
// 1, 3, 1.
void FlexGrid::moveCurrent(int row, int col) {
  const int oldRow = m_row;
  const int oldCol = m_col;
  ++m_silent;
  m_table->setCurrentCell(row, col);
  --m_silent;
  m_row = row;
  m_col = col;
  if ((oldRow != row || oldCol != col) && onAfterRowColChange) {
    onAfterRowColChange(oldRow, oldCol, row, col);
  }
}

// Receives every change of the current cell from the table. The place is recorded even when no
// event is due, so the next event names the right old cell. Handlers run through runEventHandler,
// as the caller here is Qt.
void FlexGrid::currentMoved(int row, int col) {
  const int oldRow = m_row;
  const int oldCol = m_col;
  m_row = row;
  m_col = col;
  if (m_silent || (oldRow == row && oldCol == col) || !onAfterRowColChange) return;
  runEventHandler([&] { onAfterRowColChange(oldRow, oldCol, row, col); });
}

QString FlexGrid::Text() const {
  const int row = Row();
  const int col = Col();
  return row >= 0 && col >= 0 ? item(row, col)->text() : QString();
}

void FlexGrid::setText(const QString& text) {
  const int row = Row();
  const int col = Col();
  if (row >= 0 && col >= 0) item(row, col)->setText(text);
}

// The corners may come in any order: (3,2) and (1,0) cover rows 1 to 3 and columns 0 to 2. Both
// are checked before the first cell is touched, so a bad range changes nothing.
void FlexGrid::forRange(int row1, int col1, int row2, int col2,
                        const std::function<void(QTableWidgetItem*)>& apply) {
  checkCell(row1, col1);
  checkCell(row2, col2);
  for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r) {
    for (int c = std::min(col1, col2); c <= std::max(col1, col2); ++c) apply(item(r, c));
  }
}

void FlexGrid::setCellBackColor(int row1, int col1, int row2, int col2, OleColor color) {
  forRange(row1, col1, row2, col2,
           [&](QTableWidgetItem* cell) { cell->setData(kBackRole, color); });
}

void FlexGrid::setCellForeColor(int row1, int col1, int row2, int col2, OleColor color) {
  forRange(row1, col1, row2, col2,
           [&](QTableWidgetItem* cell) { cell->setData(kForeRole, color); });
}

void FlexGrid::setCellFontBold(int row1, int col1, int row2, int col2, bool bold) {
  forRange(row1, col1, row2, col2, [&](QTableWidgetItem* cell) { cell->setData(kBoldRole, bold); });
}

OleColor FlexGrid::CellForeColor(int row, int col) const {
  checkCell(row, col);
  const QVariant v = item(row, col)->data(kForeRole);
  return v.isValid() ? OleColor(v.toUInt()) : kCellForeColor;
}

// A cell without a colour of its own follows the fixed area, so its answer changes when FixedRows
// or FixedCols does. Validity marks a set colour, so 0 counts as one.
OleColor FlexGrid::CellBackColor(int row, int col) const {
  checkCell(row, col);
  const QVariant v = item(row, col)->data(kBackRole);
  if (v.isValid()) return OleColor(v.toUInt());
  return isFixed(row, col) ? kFixedBackColor : kCellBackColor;
}

bool FlexGrid::CellFontBold(int row, int col) const {
  checkCell(row, col);
  return item(row, col)->data(kBoldRole).toBool();
}

// Returns the twips as they were set, since going through pixels would round them: 100 twips are
// shown as 7 pixels, which would read back as 105.
int FlexGrid::ColWidth(int col) const {
  checkCol(col);
  const int twips = m_colWidth[std::size_t(col)];
  return twips >= 0 ? twips : pixelsToTwips(m_table->horizontalHeader()->defaultSectionSize());
}

void FlexGrid::setColWidth(int col, int twips) {
  checkCol(col);
  m_colWidth[std::size_t(col)] = std::max(twips, -1);  // -1: the default width
  m_table->setColumnWidth(
      col, twips >= 0 ? twipsToPixels(twips) : m_table->horizontalHeader()->defaultSectionSize());
}

// Row heights are kept in pixels only, so they read back rounded: 250 twips become 17 pixels and
// return as 255.
int FlexGrid::RowHeight(int row) const {
  checkRow(row);
  return pixelsToTwips(m_table->rowHeight(row));
}

void FlexGrid::setRowHeight(int row, int twips) {
  checkRow(row);
  if (twips < 0) raiseInvalidValue();
  m_table->setRowHeight(row, twipsToPixels(twips));
}

void FlexGrid::setColAlignment(int col, int alignment) {
  checkCol(col);
  if (alignment < 0 || alignment > kAlignGeneral) raiseInvalidValue();
  m_colAlignment[std::size_t(col)] = alignment;
  // The alignment lives outside the table's items, so Qt does not notice the change and has to be
  // told to repaint.
  m_table->viewport()->update();
}

int FlexGrid::ColAlignment(int col) const {
  checkCol(col);
  return m_colAlignment[std::size_t(col)];
}

void FlexGrid::setColHidden(int col, bool hidden) {
  checkCol(col);
  m_table->setColumnHidden(col, hidden);
}

bool FlexGrid::ColHidden(int col) const {
  checkCol(col);
  return m_table->isColumnHidden(col);
}

// Checked when an edit starts; an editor that is already open stays open.
void FlexGrid::setEditable(bool editable) { m_editable = editable; }

bool FlexGrid::isEditing() const { return m_table && m_table->editing(); }

void FlexGrid::EditCell() { startEdit(0, false); }

// The handler may change KeyCode through the reference. During an edit it is not called; the
// editor's typing goes to onKeyPressEdit instead.
void FlexGrid::keyDownEvent(int& KeyCode, int Shift) {
  if (!isEditing() && onKeyDown) onKeyDown(KeyCode, Shift);
}

void FlexGrid::keyPressEvent(int& KeyAscii) {
  if (!isEditing() && onKeyPress) onKeyPress(KeyAscii);
}

// Opens the editor on the current cell. A typed code of 0 keeps the text for editing; any other
// code is the first character of a new text. For the operator, an error in the before-edit handler
// is dealt with by runEventHandler; for the program it passes to the caller of EditCell.
void FlexGrid::startEdit(int typed, bool byOperator) {
  const int row = Row();
  const int col = Col();
  if (!m_editable || isEditing() || row < 0 || col < 0 || isFixed(row, col) ||
      m_table->isColumnHidden(col)) {
    return;
  }
  bool cancel = false;
  if (onBeforeEdit) {
    if (byOperator) {
      bool done = false;
      runEventHandler([&] {
        onBeforeEdit(row, col, cancel);
        done = true;
      });
      cancel = cancel || !done;  // a failing handler keeps the cell closed
    } else {
      onBeforeEdit(row, col, cancel);
    }
  }
  // The handler may have moved the current cell, in which case the cell it approved is no longer
  // the one to edit.
  if (cancel || Row() != row || Col() != col) return;

  // Set before the editor opens, because filterEditKey and editorClosed report these coordinates.
  m_editRow = row;
  m_editCol = col;
  m_editStored = false;
  m_table->edit(m_table->model()->index(row, col));
  QLineEdit* edit = m_delegate->editor();
  if (!isEditing() || !edit) return;
  if (typed != 0) {
    edit->selectAll();  // the typed character replaces the text
    // The first character passes the same filter as later ones. If it is refused, the old text
    // stays, still selected.
    typeInto(edit, filterEditKey(typed));
  } else {
    edit->deselect();
    edit->end(false);
  }
}

// Returns the key to enter: the same one, the handler's replacement, or 0 for none. The done flag
// is reached only if the handler ended without an error.
int FlexGrid::filterEditKey(int keyAscii) {
  if (!onKeyPressEdit) return keyAscii;
  int key = keyAscii;
  bool done = false;
  runEventHandler([&] {
    onKeyPressEdit(m_editRow, m_editCol, key);
    done = true;
  });
  return done ? key : 0;  // a key whose test failed is refused
}

// Marks the edit as stored even when the text is unchanged, so the after-edit event follows every
// committed edit.
void FlexGrid::storeEdit(int row, int col, const QString& text) {
  item(row, col)->setText(text);
  m_editStored = true;
}

// The edit's state is taken and cleared before the handler runs, so a handler that opens the next
// edit with EditCell does not have its new state wiped.
void FlexGrid::editorClosed() {
  const bool stored = std::exchange(m_editStored, false);
  const int row = std::exchange(m_editRow, -1);
  const int col = std::exchange(m_editCol, -1);
  if (stored && onAfterEdit) runEventHandler([&] { onAfterEdit(row, col); });
}

// Serves both painting and the editor's font and alignment. It must run after the base
// initStyleOption, because general alignment looks at option->text.
void FlexGrid::styleCell(QStyleOptionViewItem* option, int row, int col) const {
  const QTableWidgetItem* cell = item(row, col);
  // Between a change of the column count and reshape, the table can have columns without an
  // alignment entry and cells without an item, hence both checks.
  if (col >= 0 && std::size_t(col) < m_colAlignment.size()) {
    option->displayAlignment = alignmentOf(m_colAlignment[std::size_t(col)], option->text);
  }
  if (!cell) return;
  const QVariant back = cell->data(kBackRole);
  if (back.isValid()) {
    option->backgroundBrush = toQColor(OleColor(back.toUInt()));
  } else if (isFixed(row, col)) {
    option->backgroundBrush = toQColor(kFixedBackColor);
  }
  const QVariant fore = cell->data(kForeRole);
  // Without a colour of its own the cell keeps the palette's text colour.
  if (fore.isValid()) option->palette.setColor(QPalette::Text, toQColor(OleColor(fore.toUInt())));
  if (cell->data(kBoldRole).toBool()) option->font.setBold(true);
}
