// FlexGrid: the grid control of the main window on QTableWidget.
#pragma once

#include "platform/forms/control.h"

#include <QString>

#include <functional>
#include <vector>

class QTableWidget;
class QTableWidgetItem;
class QStyleOptionViewItem;
class GridTable;
class GridDelegate;

// A grid of text cells with fixed (header) rows and columns, a current cell, cell formats over a
// range, and in-place editing.
//
// Event order of an operator's edit: onBeforeEdit (may cancel) -> onKeyPressEdit for each typed
// character, the one that started the edit included (may refuse it; the cell still holds its old
// text while it runs) -> Enter or leaving the cell stores the edited text -> onAfterEdit. Escape
// drops the edit without either. Writing cells from code (TextMatrix, setText) raises no event.
// Moving the current cell by the operator or by setRow/setCol raises onAfterRowColChange.
// onKeyDown and onKeyPress see the keys the grid gets while no editor is open.
//
// Fixed cells look like headers: grey, not editable, and the operator cannot make them current.
// Cell indexes outside the grid raise RuntimeError 381.
class FlexGrid : public Control {
 public:
  FlexGrid();
  ~FlexGrid() override;

  int Rows() const;
  void setRows(int rows);
  int Cols() const;
  void setCols(int cols);
  int FixedRows() const { return m_fixedRows; }
  void setFixedRows(int rows);
  int FixedCols() const { return m_fixedCols; }
  void setFixedCols(int cols);

  QString TextMatrix(int row, int col) const;
  void setTextMatrix(int row, int col, const QString& text);
  int Row() const;
  void setRow(int row);
  int Col() const;
  void setCol(int col);
  QString Text() const;  // the current cell
  void setText(const QString& text);

  // Cell formats over the range row1..row2 x col1..col2 (inclusive, any order).
  void setCellBackColor(int row1, int col1, int row2, int col2, OleColor color);
  void setCellForeColor(int row1, int col1, int row2, int col2, OleColor color);
  void setCellFontBold(int row1, int col1, int row2, int col2, bool bold);
  OleColor CellForeColor(int row, int col) const;
  OleColor CellBackColor(int row, int col) const;
  bool CellFontBold(int row, int col) const;

  int ColWidth(int col) const;  // twips
  void setColWidth(int col, int twips);
  int RowHeight(int row) const;  // twips
  void setRowHeight(int row, int twips);
  // 1 left, 4 centre, 7 right, 9 general (numbers right, texts left); 0 to 8 as the runtime
  // numbers them (left, centre, right by top, centre, bottom).
  void setColAlignment(int col, int alignment);
  int ColAlignment(int col) const;
  void setColHidden(int col, bool hidden);
  bool ColHidden(int col) const;
  void setEditable(bool editable);
  bool Editable() const { return m_editable; }

  // Starts the in-place editor on the current cell as the operator does (F2): onBeforeEdit
  // first. Does nothing when the grid is not editable or the current cell is fixed.
  void EditCell();
  // Whether an in-place editor is open.
  bool isEditing() const;

  std::function<void(int& KeyCode, int Shift)> onKeyDown;
  std::function<void(int& KeyAscii)> onKeyPress;
  std::function<void(int OldRow, int OldCol, int NewRow, int NewCol)> onAfterRowColChange;
  std::function<void(int Row, int Col, bool& Cancel)> onBeforeEdit;
  std::function<void(int Row, int Col, int& KeyAscii)> onKeyPressEdit;
  std::function<void(int Row, int Col)> onAfterEdit;

  QTableWidget* table() const;

  // Default colours of cells whose colour was never set.
  static constexpr OleColor kFixedBackColor = 0xC0C0C0;
  static constexpr OleColor kCellBackColor = OleColors::kWhite;
  static constexpr OleColor kCellForeColor = OleColors::kBlack;

 protected:
  void keyDownEvent(int& KeyCode, int Shift) override;
  void keyPressEvent(int& KeyAscii) override;

 private:
  friend class GridTable;
  friend class GridDelegate;

  bool isFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }
  void checkCell(int row, int col) const;
  void checkCol(int col) const;
  void checkRow(int row) const;
  QTableWidgetItem* item(int row, int col) const;
  void reshape();  // after rows, columns or fixed counts changed
  void forRange(int row1, int col1, int row2, int col2,
                const std::function<void(QTableWidgetItem*)>& apply);
  // Moves the current cell from code; onAfterRowColChange runs outside Qt's signal, so that its
  // errors reach the caller.
  void moveCurrent(int row, int col);
  void currentMoved(int row, int col);
  // Opens the editor; `typed` is the character that started it (0 for F2 or a double-click).
  void startEdit(int typed, bool byOperator);
  // The character typed into the editor after onKeyPressEdit: 0 refused.
  int filterEditKey(int keyAscii);
  void storeEdit(int row, int col, const QString& text);
  void editorClosed();
  void styleCell(QStyleOptionViewItem* option, int row, int col) const;

  QPointer<GridTable> m_table;
  QPointer<GridDelegate> m_delegate;
  int m_fixedRows = 1;
  int m_fixedCols = 1;
  bool m_editable = false;
  std::vector<int> m_colAlignment;
  std::vector<int> m_colWidth;  // twips, -1 until set
  int m_row = -1;               // the current cell as last announced
  int m_col = -1;
  int m_silent = 0;  // current-cell moves that raise no event of their own
  int m_editRow = -1;
  int m_editCol = -1;
  bool m_editStored = false;
};
