// Report generation: the main window's state through the template into ascanReport.html, with
// the graph picture, shown in the report viewer.
#include "app/frm_patn.h"
#include "app/report/frm_dhtml.h"
#include "app/report/report_clock.h"
#include "app/report/report_texts.h"
#include "calc/refraction_table.h"
#include "platform/forms/message_service.h"
#include "report/report_files.h"
#include "report/report_fragments.h"
#include "report/template_filler.h"
#include "report/template_text.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QSaveFile>

#include <functional>

namespace {

constexpr int kRowAvg = 11;
constexpr int kRowSd = 12;
constexpr int kColAcd = 1;
constexpr int kColLt = 2;
constexpr int kColVit = 3;
constexpr int kColAl = 4;

// The fragments built from the grids before the template is read.
struct ReportFragments {
  QString acd, lt, vit, al, slno;
  QString iolAc, refAc, iolPc, refPc;
};

QString readingColumn(const FlexGrid& grid, int col) {
  std::array<QString, report::kReportReadingRows> cells;
  for (int row = 1; row <= report::kReportReadingRows; ++row)
    cells[row - 1] = grid.TextMatrix(row, col);
  return report::readingColumnFragment(cells);
}

QString iolColumn(const FlexGrid& grid, int col) {
  std::array<QString, report::kReportIolRows> cells;
  for (int row = 1; row <= report::kReportIolRows; ++row)
    cells[row - 1] = grid.TextMatrix(row, col);
  return report::iolColumnFragment(cells);
}

QString withoutAmpersands(QString caption) { return caption.remove(QLatin1Char('&')); }

// The value of each key, read from the window when the key is met.
using ValueTable = QHash<QString, std::function<QString()>>;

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
      {"spname", [&] { return w.txtFld[0].Text(); }},
      {"spid", [&] { return w.txtFld[1].Text(); }},
      {"splace", [&] { return w.txtFld[19].Text(); }},
      {"sTel", [&] { return w.txtFld[2].Text(); }},
      {"sref", [&] { return w.txtFld[18].Text(); }},
      {"sage",
       [&] {
         return w.txtFld[17].Text() + QLatin1Char(' ') + withoutAmpersands(w.cmdSex.Caption());
       }},
      {"EyeType", [&] { return w.cmbFld[2].Text(); }},
      {"vit", [&] { return w.txtFld[7].Text(); }},
      {"Lens", [&] { return w.txtFld[8].Text(); }},
      {"avg", [&] { return w.txtFld[9].Text(); }},
      {"sk1", [&] { return w.txtFld[3].Text(); }},
      {"sk2", [&] { return w.txtFld[4].Text(); }},
      {"nConst", [&] { return w.txtFld[5].Text(); }},
      {"sdr", [&] { return w.txtFld[6].Text(); }},
      {"sFormula", [&] { return w.cmbFld[5].Text(); }},
      {"dSpower", [&] { return w.lbl[2].Caption(); }},
      {"dLpower", [&] { return w.lblFld[1].Caption(); }},
      {"notes", [&] { return w.txtFld[16].Text(); }},
      {"aconst1", [&] { return w.txtFld[15].Text(); }},
      {"acdconst1", [&] { return w.txtFld[14].Text(); }},
      {"sf1", [&] { return w.txtFld[13].Text(); }},
      {"aconst", [&] { return w.txtFld[10].Text(); }},
      {"acdconst", [&] { return w.txtFld[11].Text(); }},
      {"sf", [&] { return w.txtFld[12].Text(); }},
      {"EmmetropiaIOL", [&] { return w.lbl[8].Caption(); }},
      {"EmmetropiaIOL1", [&] { return w.lbl[10].Caption(); }},
      {"Emmetropia_IOL", [&] { return w.lblName[19].Caption(); }},
      {"Emmetropia_IOL1", [&] { return w.lblName[24].Caption(); }},
      {"Eye", [&] { return withoutAmpersands(w.cmdEye.Caption()); }},
      {"ssex", [&] { return withoutAmpersands(w.cmdSex.Caption()); }},
      {"acd1", [&] { return f.acd; }},
      {"lt1", [&] { return f.lt; }},
      {"vit1", [&] { return f.vit; }},
      {"al1", [&] { return f.al; }},
      {"slno", [&] { return f.slno; }},
      {"acdavg", [&] { return br.TextMatrix(kRowAvg, kColAcd); }},
      {"ltavg", [&] { return br.TextMatrix(kRowAvg, kColLt); }},
      {"vitavg", [&] { return br.TextMatrix(kRowAvg, kColVit); }},
      {"alavg", [&] { return br.TextMatrix(kRowAvg, kColAl); }},
      {"acdsd", [&] { return br.TextMatrix(kRowSd, kColAcd); }},
      {"ltsd", [&] { return br.TextMatrix(kRowSd, kColLt); }},
      {"vitsd", [&] { return br.TextMatrix(kRowSd, kColVit); }},
      {"alsd", [&] { return br.TextMatrix(kRowSd, kColAl); }},
      {"iol1", [&] { return f.iolAc; }},
      {"Ref1", [&] { return f.refAc; }},
      {"iol2", [&] { return f.iolPc; }},
      {"Ref2", [&] { return f.refPc; }},
  };
}

// A file of the report that could not be read or written: the operator is told which and why,
// and the report goes no further.
void reportFileFailure(const QString& what, const QString& path, const QString& reason) {
  MsgBox(what + QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(path) +
             QStringLiteral("\r\n") + reason,
         MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbCritical, appTitle());
}

// Writes the picture as a Windows BMP file; the reason when it cannot.
std::optional<QString> savePicture(const PictureBox& picture, const QString& path) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (!picture.image().convertToFormat(QImage::Format_RGB888).save(&file, "BMP"))
    return file.errorString();
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

}  // namespace

void frmPatn::cmdGenerateReport_Click() {
  const QDir folder(m_programFolder);
  sReportName = report::reportBaseName(txtFld[0].Text(), reportNow().date(), QLocale::system());

  ReportFragments f;
  f.acd = readingColumn(fgBR, kColAcd);
  f.lt = readingColumn(fgBR, kColLt);
  f.vit = readingColumn(fgBR, kColVit);
  f.al = readingColumn(fgBR, kColAl);
  f.slno = report::rowNumberFragment();
  f.iolAc = iolColumn(fgIOL1[1], calc::colIOL);
  f.refAc = iolColumn(fgIOL1[1], calc::colREF);
  f.iolPc = iolColumn(fgIOL1[0], calc::colIOL);
  f.refPc = iolColumn(fgIOL1[0], calc::colREF);

  const QString sGraphFile = report::graphFileName(reportNow());
  const QString graphPath = folder.filePath(sGraphFile);
  if (const auto failure = savePicture(Picture2, graphPath)) {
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

  const QString reportPath = folder.filePath(QLatin1String(report::kReportFile));
  QSaveFile reportFile(reportPath);
  const QByteArray bytes = report::encodeReport(text, source.encoding);
  if (!reportFile.open(QIODevice::WriteOnly) || reportFile.write(bytes) != bytes.size() ||
      !reportFile.commit()) {
    reportFileFailure(QStringLiteral("The report could not be written."), reportPath,
                      reportFile.errorString());
    return;
  }

  // One viewer: an open one is reused; one that was closed makes way for a new one.
  if (!m_reportViewer || !m_reportViewer->isLoaded())
    m_reportViewer = std::make_unique<frmDhtml>(m_programFolder);
  m_reportViewer->showMaximized();
  try {
    m_reportViewer->DHTMLEdit1.LoadDocument(reportPath);
  } catch (const RuntimeError& e) {
    reportFileFailure(QStringLiteral("The report could not be shown."), reportPath,
                      e.description());
    return;
  }
  m_reportViewer->bringToFront();

  if (m_profile.bReportSavesSettings) cmdSave_Click();
}

frmDhtml* frmPatn::reportViewer() const {
  return m_reportViewer && m_reportViewer->isLoaded() ? m_reportViewer.get() : nullptr;
}
