// FlexGrid: the grid control of the main window on QTableWidget.
#pragma once

#include "platform/forms/control.h"

class QTableWidget;

// A grid of text cells with fixed (header) rows and columns, a current cell, cell formats over a
// range, and in-place editing.
//
// Event order of an operator's edit: onBeforeEdit (may cancel) -> onKeyPressEdit for each typed
// character (may refuse it; the cell still holds its old text while it runs) -> the edited text
// is stored -> onAfterEdit. Writing cells from code (TextMatrix, setText) raises no event.
// Moving the current cell by the operator or by setRow/setCol raises onAfterRowColChange.
class FlexGrid : public Control {
 public:
  FlexGrid();

  int Rows() const;
  void setRows(int rows);
  int Cols() const;
  void setCols(int cols);
  int FixedRows() const;
  void setFixedRows(int rows);
  int FixedCols() const;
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
  // 1 left, 4 centre, 7 right, 9 general (numbers right, texts left).
  void setColAlignment(int col, int alignment);
  int ColAlignment(int col) const;
  void setColHidden(int col, bool hidden);
  bool ColHidden(int col) const;
  void setEditable(bool editable);
  bool Editable() const;

  // Starts the in-place editor on the current cell as the operator does (a typed key or F2).
  void EditCell();

  std::function<void(int& KeyCode, int Shift)> onKeyDown;
  std::function<void(int& KeyAscii)> onKeyPress;
  std::function<void(int OldRow, int OldCol, int NewRow, int NewCol)> onAfterRowColChange;
  std::function<void(int Row, int Col, bool& Cancel)> onBeforeEdit;
  std::function<void(int Row, int Col, int& KeyAscii)> onKeyPressEdit;
  std::function<void(int Row, int Col)> onAfterEdit;

  QTableWidget* table() const;
};
