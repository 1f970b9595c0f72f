/*
 * Keeps a grid of cell values in one flat vector and resolves a report source to such a grid.
 * Reads and writes of single cells share one bounds check, which raises a fault before the vector
 * is touched. A source holds either its own table or a pointer to a record set, and the caller's
 * kind must agree with what it holds.
 */
#include "report/report_table.h"

#include "report/report_fault.h"

// Negative sizes become 0. The members are declared in this order, so both counts are set before
// m_cells uses them.
ReportTable::ReportTable(int columns, int rows)
    : m_columns(std::max(columns, 0)),
      m_rows(std::max(rows, 0)),
      m_cells(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows)) {}

ReportTable ReportTable::fromRows(const std::vector<std::vector<QVariant>>& rows) {
  size_t columns = 0;
  // The widest row sets the column count.
  for (const auto& row : rows) columns = std::max(columns, row.size());
  ReportTable table(static_cast<int>(columns), static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      table.set(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
    }
  }
  return table;
}

size_t ReportTable::index(int column, int row) const {
  if (column < 0 || column >= m_columns || row < 0 || row >= m_rows) {
    throw ReportFault::subscriptOutOfRange();
  }
  // With 3 rows, column 2, row 1 lies at 2 * 3 + 1 = 7.
  return static_cast<size_t>(column) * static_cast<size_t>(m_rows) + static_cast<size_t>(row);
}

const QVariant& ReportTable::at(int column, int row) const { return m_cells[index(column, row)]; }

void ReportTable::set(int column, int row, QVariant value) {
  m_cells[index(column, row)] = std::move(value);
}

ReportTable ReportSource::rows(qint32 kind) const {
  if (kind == ReportSourceKind::kRecordSet) {
    RecordSet* const* records = std::get_if<RecordSet*>(&m_source);
    if (!records) throw ReportFault(QStringLiteral("Object required"));
    return (*records)->GetRows();
  }
  const ReportTable* table = std::get_if<ReportTable>(&m_source);
  if (!table) throw ReportFault::typeMismatch();
  return *table;
}
