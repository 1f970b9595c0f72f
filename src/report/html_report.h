// HTMLReport: writes a table as an HTML page and opens it in the browser or spreadsheet program.
#pragma once

#include "report/report_table.h"

#include <QString>

class ReportServices;

// A table report. The caller sets the look of the page through the properties, each read as
// Name() and written as Name(value), then runs one of the generators with the data. Every
// generator writes ReportPath/ReportFileName anew (UTF-8 after a byte-order mark, lines ending in
// CR LF), sets RowCount, closes the program's windows that still show an earlier page of this
// PageTitle, and starts the program registered for the page (see modHTML).
class HTMLReport {
 public:
  explicit HTMLReport(ReportServices& services);

  QString CellPading() const { return m_CellPading; }
  void CellPading(const QString& value) { m_CellPading = value; }
  QString CellSpacing() const { return m_CellSpacing; }
  void CellSpacing(const QString& value) { m_CellSpacing = value; }
  QString Border() const { return m_Border; }
  void Border(const QString& value) { m_Border = value; }
  QString GridHeaderbackColor() const { return m_GridHeaderbackColor; }
  void GridHeaderbackColor(const QString& value) { m_GridHeaderbackColor = value; }
  QString GridDetailbackColor() const { return m_GridDetailbackColor; }
  void GridDetailbackColor(const QString& value) { m_GridDetailbackColor = value; }
  // Comma-separated, one entry per column.
  QString ColumnWidth() const { return m_ColumnWidth; }
  void ColumnWidth(const QString& value) { m_ColumnWidth = value; }
  QString ColumnAlignment() const { return m_ColumnAlignment; }
  void ColumnAlignment(const QString& value) { m_ColumnAlignment = value; }
  // Comma-separated; their number is the number of columns. Required.
  QString ColumnHeadings() const { return m_ColumnHeadings; }
  void ColumnHeadings(const QString& value) { m_ColumnHeadings = value; }
  QString Fontface() const { return m_Fontface; }
  void Fontface(const QString& value) { m_Fontface = value; }
  QString ReportFileName() const { return m_ReportFileName; }
  void ReportFileName(const QString& value) { m_ReportFileName = value; }
  QString ReportPath() const { return m_ReportPath; }
  void ReportPath(const QString& value) { m_ReportPath = value; }
  QString PageTitle() const { return m_PageTitle; }
  void PageTitle(const QString& value) { m_PageTitle = value; }
  QString ReportTitle() const { return m_ReportTitle; }
  void ReportTitle(const QString& value) { m_ReportTitle = value; }
  QString ReportSubTitle() const { return m_ReportSubTitle; }
  void ReportSubTitle(const QString& value) { m_ReportSubTitle = value; }
  QString TableTextColor() const { return m_TableTextColor; }
  void TableTextColor(const QString& value) { m_TableTextColor = value; }
  bool UnderLineRequired() const { return m_UnderLineRequired; }
  void UnderLineRequired(bool value) { m_UnderLineRequired = value; }
  QString FooterString() const { return m_FooterString; }
  void FooterString(const QString& value) { m_FooterString = value; }
  // The index of the last data row of the latest run.
  qint32 RowCount() const { return m_RowCount; }
  QString PageBackColor() const { return m_PageBackColor; }
  void PageBackColor(const QString& value) { m_PageBackColor = value; }
  // ReportSourceKind::kRecordSet: the data argument is a record set; otherwise a table.
  void Reportsource(qint32 value) { m_Reportsource = value; }
  bool TotalRequired() const { return m_TotalRequired; }
  void TotalRequired(bool value) { m_TotalRequired = value; }
  QString ColumnTotal() const { return m_ColumnTotal; }
  void ColumnTotal(const QString& value) { m_ColumnTotal = value; }

  // The plain table. bCalc_Tot adds a total row summing the columns headed as in the
  // comma-separated sTotHdrs, whose cells are shown with 2 decimals. GrpColumns lists the 1-based
  // numbers of highlighted, bold rows in ascending order; they count toward no total. nIs_Excel
  // not 0 opens the page in the spreadsheet program, otherwise in the browser. A failure ends
  // the run with the message "Some required parameters are missing".
  void GenerateHTMLReport(const ReportSource& rptSource, bool bCalc_Tot, const QString& sTotHdrs,
                          short nIs_Excel, const QString& GrpColumns);

  // A stock listing: columns whose heading occurs in sTotHdrs (or contains it, when it names one
  // heading) are total columns, "Qty" without decimals; a "Cl. Stock" of 0 is marked grey; dates
  // are shown as "dd mmm yy" ("Date & Time": "dd/mm/yyyy hh:mm") except under "Release Date".
  // Rows of GrpColumns1 are bold and larger and count toward no total; rows of GrpColumns2 are
  // highlighted. Failures end the run as in GenerateHTMLReport.
  void GenerateHTMLReportTest(const ReportSource& rptSource, short bCalc_Tot,
                              const QString& sTotHdrs, short nIs_Excel, const QString& GrpColumns1,
                              const QString& GrpColumns2);

  // Rows grouped by the column headed sGrpBy: that column leaves the table, each change of its
  // value starts a group header row, and with bCalc_Tot each group ends in a subtotal row (shown
  // in right-aligned columns) before the grand total. Dates are shown under headings containing
  // "Date". A failure shows "Some required parameters are missing" and the run goes on without
  // the line that failed.
  void GenerateHTMLReportGrp(const ReportSource& rptSource, short bCalc_Tot,
                             const QString& sTotHdrs, const QString& sGrpBy, short nIs_Excel);

  // The file the generators write: ReportPath/ReportFileName.
  QString reportFilePath() const;

 private:
  ReportServices& m_services;
  QString m_CellPading = QStringLiteral("3");
  QString m_CellSpacing = QStringLiteral("0");
  QString m_Border = QStringLiteral("1");
  QString m_GridHeaderbackColor = QStringLiteral("#C0C0C0");
  QString m_GridDetailbackColor;
  QString m_ColumnWidth;
  QString m_ColumnAlignment;
  QString m_ColumnHeadings;
  QString m_Fontface = QStringLiteral("Arial");
  QString m_ReportFileName = QStringLiteral("HTMLRpt.html");
  QString m_ReportPath;  // the program folder
  QString m_PageTitle = QStringLiteral("HTML Report");
  QString m_ReportTitle = QStringLiteral("Sample HTML Report");
  QString m_ReportSubTitle;
  QString m_TableTextColor;
  bool m_UnderLineRequired = true;
  QString m_FooterString;
  qint32 m_RowCount = 0;
  QString m_PageBackColor;
  qint32 m_Reportsource = ReportSourceKind::kTable;
  bool m_TotalRequired = false;
  QString m_ColumnTotal;
};
