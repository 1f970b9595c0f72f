// Report generation: the main window's state through the template into ascanReport.html, with
// the graph picture, shown in the report viewer.
#include "app/frm_patn.h"
#include "app/report/frm_dhtml.h"
#include "app/report/report_clock.h"
#include "app/report/report_texts.h"
#include "base/window_layout.h"
#include "platform/forms/message_service.h"
#include "platform/forms/whole_file_save.h"
#include "report/report_files.h"
#include "report/report_fragments.h"
#include "report/template_filler.h"
#include "report/template_text.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLocale>

#include <functional>

namespace {

using namespace ReadingGrid;

// The fragments built from the grids before the template is read.
struct ReportFragments {
  // One fragment for each column of the readings grid, and the row numbers. The value table reads
  // them by reference, so they must outlive it.
  QString acd, lt, vit, al, slno;
  // The first two come from the colIOL and colREF columns of the acIol grid, the other two from
  // the same columns of the pcIol grid.
  QString iolAc, refAc, iolPc, refPc;
};

// Copies the reading rows of one column, both ends included, into cells counted from 0: row
// rowFirstReading goes to cell 0. The average and deviation rows are not taken here; they have
// keys of their own in the value table.
QString readingColumn(const FlexGrid& grid, int col) {
  report::ReadingCells cells;
  for (int row = rowFirstReading; row <= rowLastReading; ++row)
    cells[row - rowFirstReading] = grid.TextMatrix(row, col);
  return report::readingColumnFragment(cells);
}

// Works like readingColumn, but with the row limits of the lens grids, which have their own cell
// type.
QString iolColumn(const FlexGrid& grid, int col) {
  report::IolCells cells;
  for (int row = IolGrid::rowFirst; row <= IolGrid::rowLast; ++row)
    cells[row - IolGrid::rowFirst] = grid.TextMatrix(row, col);
  return report::iolColumnFragment(cells);
}

// Button captions mark their access key with an ampersand, which must not show up in print:
// "&Save" becomes "Save". The caption is taken by value, so the button keeps its own.
QString withoutAmpersands(QString caption) { return caption.remove(QLatin1Char('&')); }

// The value of each key, read from the window when the key is met.
using ValueTable = QHash<QString, std::function<QString()>>;

// The functions hold the window, the fragments and the graph file name by reference, so the table
// may be used only while all three live. Keys are compared whole and with their case: "vit" and
// "vit1" are different entries, and a template key has to be spelled exactly as here.
ValueTable reportValues(const frmPatn& w, const ReportFragments& f, const QString& graphFile) {
  const FlexGrid& br = w.fgBR;
  return {
      {"sMode", [&] { return withoutAmpersands(w.cmdAUTOMAN.Caption()); }},
      {"sMode1", [&] { return withoutAmpersands(w.cmdIMMCONTAC.Caption()); }},
      {"sDate", [] { return report::reportDateText(reportNow().date(), QLocale::system()); }},
      {"sSALX", [&] { return w.txtALX.Text(); }},
      {"Image", [&] { return QStringLiteral("../../") + graphFile; }},
      {"scompanyName", [&] { return w.txtHosp_Name.Text(); }},
      {"address", [&] { return w.txtAddress.Text(); }},
      {"DocName", [&] { return QStringLiteral("Operator / Doctor Name : ") + w.txtDrName.Text(); }},
      {"spname", [&] { return w.txtFld[Fld::Name].Text(); }},
      {"spid", [&] { return w.txtFld[Fld::ID].Text(); }},
      {"splace", [&] { return w.txtFld[Fld::Place].Text(); }},
      {"sTel", [&] { return w.txtFld[Fld::Telephone].Text(); }},
      {"sref", [&] { return w.txtFld[Fld::Reference].Text(); }},
      {"sage",
       [&] {
         // An age of 45 and the caption "&Male" give "45 Male". With no age the text starts with
         // the blank.
         return w.txtFld[Fld::Age].Text() + QLatin1Char(' ') +
                withoutAmpersands(w.cmdSex.Caption());
       }},
      {"EyeType", [&] { return w.cmbFld[Cmb::EyeType].Text(); }},
      {"vit", [&] { return w.txtFld[Fld::VitreousVelocity].Text(); }},
      {"Lens", [&] { return w.txtFld[Fld::LensVelocity].Text(); }},
      {"avg", [&] { return w.txtFld[Fld::AverageVelocity].Text(); }},
      {"sk1", [&] { return w.txtFld[Fld::K1].Text(); }},
      {"sk2", [&] { return w.txtFld[Fld::K2].Text(); }},
      {"nConst", [&] { return w.txtFld[Fld::AConstant].Text(); }},
      {"sdr", [&] { return w.txtFld[Fld::DR].Text(); }},
      {"sFormula", [&] { return w.cmbFld[Cmb::Formula].Text(); }},
      {"dSpower", [&] { return w.lbl[Lbl::AphakicSpectacle].Caption(); }},
      {"dLpower", [&] { return w.lblFld[LblFld::AphakicContact].Caption(); }},
      {"notes", [&] { return w.txtFld[Fld::Notes].Text(); }},
      {"aconst1", [&] { return w.txtFld[Fld::AcAConstant].Text(); }},
      {"acdconst1", [&] { return w.txtFld[Fld::AcAcdConstant].Text(); }},
      {"sf1", [&] { return w.txtFld[Fld::AcSurgeonFactor].Text(); }},
      {"aconst", [&] { return w.txtFld[Fld::PcAConstant].Text(); }},
      {"acdconst", [&] { return w.txtFld[Fld::PcAcdConstant].Text(); }},
      {"sf", [&] { return w.txtFld[Fld::PcSurgeonFactor].Text(); }},
      {"EmmetropiaIOL", [&] { return w.lbl[Lbl::PcPower].Caption(); }},
      {"EmmetropiaIOL1", [&] { return w.lbl[Lbl::AcPower].Caption(); }},
      {"Emmetropia_IOL", [&] { return w.lblName[LblName::PcPowerCaption].Caption(); }},
      {"Emmetropia_IOL1", [&] { return w.lblName[LblName::AcPowerCaption].Caption(); }},
      {"Eye", [&] { return withoutAmpersands(w.cmdEye.Caption()); }},
      {"ssex", [&] { return withoutAmpersands(w.cmdSex.Caption()); }},
      {"acd1", [&] { return f.acd; }},
      {"lt1", [&] { return f.lt; }},
      {"vit1", [&] { return f.vit; }},
      {"al1", [&] { return f.al; }},
      {"slno", [&] { return f.slno; }},
      {"acdavg", [&] { return br.TextMatrix(rowAVG, colACD); }},
      {"ltavg", [&] { return br.TextMatrix(rowAVG, colLT); }},
      {"vitavg", [&] { return br.TextMatrix(rowAVG, colVIT); }},
      {"alavg", [&] { return br.TextMatrix(rowAVG, colAL); }},
      {"acdsd", [&] { return br.TextMatrix(rowSD, colACD); }},
      {"ltsd", [&] { return br.TextMatrix(rowSD, colLT); }},
      {"vitsd", [&] { return br.TextMatrix(rowSD, colVIT); }},
      {"alsd", [&] { return br.TextMatrix(rowSD, colAL); }},
      {"iol1", [&] { return f.iolAc; }},
      {"Ref1", [&] { return f.refAc; }},
      {"iol2", [&] { return f.iolPc; }},
      {"Ref2", [&] { return f.refPc; }},
  };
}

// A file of the report that could not be read or written: the operator is told which and why,
// and the report goes no further.
void reportFileFailure(const QString& what, const QString& path, const QString& reason) {
  // This only tells the operator; stopping is left to the caller, which has to return right after
  // the call.
  MsgBox(what + QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(path) +
             QStringLiteral("\r\n") + reason,
         MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbCritical, appTitle());
}

// Writes a file whole; the reason when it cannot.
std::optional<QString> saveWhole(const QString& path, const QByteArray& bytes) {
  // An empty result means success. The chain stops at the first step that fails, so the reason
  // returned belongs to that step.
  WholeFileSave file(path);
  if (file.open() && file.write(bytes) && file.commit()) return std::nullopt;
  return file.errorString();
}

// The picture's persistent image as a Windows BMP file (24 bits per pixel).
QByteArray bitmapFile(const PictureBox& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The conversion drops transparency and palettes, so the file has the same pixel format whatever
  // the picture box holds.
  picture.image().convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
  return bytes;
}

}  // namespace

void frmPatn::cmdGenerateReport_Click() {
  const QDir folder(m_programFolder);
  // The viewer's Save files what it shows under sReportName: the name changes only with the
  // report the viewer shows.
  const QString reportName =
      report::reportBaseName(txtFld[Fld::Name].Text(), reportNow().date(), QLocale::system());

  ReportFragments f;
  f.acd = readingColumn(fgBR, colACD);
  f.lt = readingColumn(fgBR, colLT);
  f.vit = readingColumn(fgBR, colVIT);
  f.al = readingColumn(fgBR, colAL);
  f.slno = report::rowNumberFragment();
  f.iolAc = iolColumn(fgIOL1[IolGrid::acIol], IolGrid::colIOL);
  f.refAc = iolColumn(fgIOL1[IolGrid::acIol], IolGrid::colREF);
  f.iolPc = iolColumn(fgIOL1[IolGrid::pcIol], IolGrid::colIOL);
  f.refPc = iolColumn(fgIOL1[IolGrid::pcIol], IolGrid::colREF);

  // Until the report file is replaced, a failure leaves an open viewer with the earlier report,
  // which is still the one on disk, and its patient's name.
  const QString sGraphFile = report::graphFileName(reportNow());
  const QString graphPath = folder.filePath(sGraphFile);
  if (const auto failure = saveWhole(graphPath, bitmapFile(Picture2))) {
    reportFileFailure(QStringLiteral("The report's A-scan picture could not be saved."), graphPath,
                      *failure);
    return;
  }

  // The template is read before the report file is touched: without a template an earlier
  // report stays as it was.
  const QString templatePath = folder.filePath(QLatin1String(report::kTemplateFile));
  QFile templateFile(templatePath);
  if (!templateFile.open(QIODevice::ReadOnly)) {
    reportFileFailure(QStringLiteral("The report template could not be read."), templatePath,
                      templateFile.errorString());
    return;
  }
  const report::TemplateText source = report::decodeTemplate(templateFile.readAll());
  templateFile.close();

  const ValueTable values = reportValues(*this, f, sGraphFile);
  const QString text = report::fillTemplate(source.text, sGraphFile, [&](const QString& key) {
    const auto value = values.constFind(key);
    return value == values.constEnd() ? QString() : (*value)();
  });

  // Written whole or not at all: a failed write leaves the earlier report in place.
  const QString reportPath = folder.filePath(QLatin1String(report::kReportFile));
  if (const auto failure = saveWhole(reportPath, report::encodeReport(text, source.encoding))) {
    reportFileFailure(QStringLiteral("The report could not be written."), reportPath, *failure);
    return;
  }

  // One viewer: an open one is reused; one that was closed makes way for a new one.
  if (!m_reportViewer || !m_reportViewer->isLoaded())
    m_reportViewer = std::make_unique<frmDhtml>(m_programFolder);
  m_reportViewer->showMaximized();
  try {
    m_reportViewer->DHTMLEdit1.LoadDocument(reportPath);
  } catch (const RuntimeError& e) {
    // The file on disk is the new report now; a viewer still holding the earlier one would show
    // one report and save another.
    m_reportViewer.reset();
    reportFileFailure(QStringLiteral("The report could not be shown."), reportPath,
                      e.description());
    return;
  }
  sReportName = reportName;
  m_reportViewer->bringToFront();

  if (m_profile.bReportSavesSettings) cmdSave_Click();
}

// Gives null both before the first report and after the viewer was closed, although the closed
// object is kept until the next report. The main window stays the owner, so callers should ask
// again instead of keeping the pointer across reports.
frmDhtml* frmPatn::reportViewer() const {
  return m_reportViewer && m_reportViewer->isLoaded() ? m_reportViewer.get() : nullptr;
}
