// Test support for the browser views: dialogs that print to a PDF file and answer from a script.
#pragma once

#include "platform/browser/browser_dialogs.h"

#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

// Prints to a PDF file instead of asking for a printer; counts the dialogs; answers the save
// dialog with a given path. Installs itself for its lifetime.
class PdfPrintDialogs : public BrowserDialogs {
 public:
  explicit PdfPrintDialogs(QString pdfPath) : m_pdfPath(std::move(pdfPath)) {
    setBrowserDialogs(this);
  }
  ~PdfPrintDialogs() override { setBrowserDialogs(nullptr); }
  PdfPrintDialogs(const PdfPrintDialogs&) = delete;
  PdfPrintDialogs& operator=(const PdfPrintDialogs&) = delete;

  bool choosePrinter(QPrinter& printer, QWidget*) override {
    ++printDialogs;
    pageSizeOffered = printer.pageLayout().pageSize().id();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_pdfPath);
    return accept;
  }
  void preview(QPrinter& printer, QWidget*, const std::function<void(QPrinter*)>& paint) override {
    ++previews;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_pdfPath);
    paint(&printer);
  }
  QString chooseSaveFile(QWidget*, const QString& proposed) override {
    ++saveDialogs;
    proposedPath = proposed;
    return saveAnswer;
  }

  bool accept = true;  // the print dialog's answer
  int printDialogs = 0;
  int previews = 0;
  int saveDialogs = 0;
  QPageSize::PageSizeId pageSizeOffered = QPageSize::Custom;
  QString proposedPath;
  QString saveAnswer;  // empty: the save dialog is cancelled

 private:
  QString m_pdfPath;
};

// What poppler's tools read from a PDF file; empty when they are not installed.
inline QString pdfToolOutput(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}
inline bool pdfToolsInstalled() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}
// The number of pages of a PDF file (0 when it cannot be read).
inline int pdfPageCount(const QString& path) {
  const QString info = pdfToolOutput(QStringLiteral("pdfinfo"), {path});
  for (const QString& line : info.split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return 0;
}
// The text of a PDF file.
inline QString pdfText(const QString& path) {
  return pdfToolOutput(QStringLiteral("pdftotext"),
                       {QStringLiteral("-layout"), path, QStringLiteral("-")});
}
// Width x height of the first page in points and its name ("595 x 842 pts (A4)").
inline QString pdfPageSize(const QString& path) {
  const QString info = pdfToolOutput(QStringLiteral("pdfinfo"), {path});
  for (const QString& line : info.split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Page size:"))) return line.mid(10).trimmed();
  return {};
}
// One word of a PDF file where pdftotext -bbox places it: page from 1, box in points from the
// page's top left corner (its height is the font's ascent to descent).
struct PdfWord {
  int page = 0;
  QString text;
  QRectF box;
};
// Every word of a PDF file in reading order; empty when it cannot be read.
inline std::vector<PdfWord> pdfWords(const QString& path) {
  std::vector<PdfWord> words;
  QXmlStreamReader xml(pdfToolOutput(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-bbox"), path, QStringLiteral("-")}));
  int page = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("page")) ++page;
    if (xml.name() != QLatin1String("word")) continue;
    const QXmlStreamAttributes a = xml.attributes();
    const auto at = [&](const char* name) { return a.value(QLatin1String(name)).toDouble(); };
    PdfWord word;
    word.page = page;
    word.box = QRectF(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
    word.text = xml.readElementText();
    words.push_back(word);
  }
  return words;
}
// The words of a PDF file with this text.
inline std::vector<PdfWord> pdfWordsOf(const std::vector<PdfWord>& words, const QString& text) {
  std::vector<PdfWord> found;
  std::copy_if(words.begin(), words.end(), std::back_inserter(found),
               [&](const PdfWord& w) { return w.text == text; });
  return found;
}
// How each picture of the PDF is stored ("image" for lossless, "jpeg", ...), in page order.
inline QStringList pdfImageEncodings(const QString& path) {
  const QStringList lines =
      pdfToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  QStringList encodings;
  constexpr int kEncodingColumn = 9;  // page num type width height color comp bpc enc ...
  for (qsizetype i = 2; i < lines.size(); ++i) {  // after the two heading lines
    const QStringList columns = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    encodings.push_back(columns.value(kEncodingColumn - 1));
  }
  return encodings;
}

// The number of pictures in a PDF file.
inline int pdfImageCount(const QString& path) { return int(pdfImageEncodings(path).size()); }
