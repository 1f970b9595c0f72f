// The data of a table report: a table of cell values, or a record set that hands one over.
#pragma once

#include <QVariant>

#include <variant>
#include <vector>

// Cells indexed [column, row], both from 0. A cell holds a null (an invalid QVariant), a number,
// a text, a QDate or a QDateTime.
class ReportTable {
 public:
  ReportTable() = default;
  // A table of null cells.
  ReportTable(int columns, int rows);
  // A table from its rows, each a list of cells from the first column on; a short row is filled
  // with nulls.
  static ReportTable fromRows(const std::vector<std::vector<QVariant>>& rows);

  int columnCount() const { return m_columns; }
  int rowCount() const { return m_rows; }
  // No cells at all.
  bool isEmpty() const { return m_cells.empty(); }

  // The cell; raises the report's run-time error outside the table.
  const QVariant& at(int column, int row) const;
  void set(int column, int row, QVariant value);

 private:
  size_t index(int column, int row) const;

  int m_columns = 0;
  int m_rows = 0;
  std::vector<QVariant> m_cells;  // column by column
};

// A source of rows, such as a database query: GetRows hands over all its rows as a table.
class RecordSet {
 public:
  virtual ~RecordSet() = default;
  virtual ReportTable GetRows() = 0;
};

// Kinds of report source, as the report's Reportsource property takes them.
namespace ReportSourceKind {
constexpr qint32 kTable = 0;
constexpr qint32 kRecordSet = 1;
}  // namespace ReportSourceKind

// The data argument of a report run: a table, or a record set (not owned).
class ReportSource {
 public:
  ReportSource(ReportTable table) : m_source(std::move(table)) {}
  ReportSource(RecordSet& records) : m_source(&records) {}

  // The table: the record set's rows for kind kRecordSet, otherwise the table itself. Raises the
  // report's run-time error when the source is of the other kind.
  ReportTable rows(qint32 kind) const;

 private:
  std::variant<ReportTable, RecordSet*> m_source;
};
