// Reading HTML files from disk for the browser and editing views, with their pictures, and the
// views' widget.
#pragma once

#include "platform/browser/document_paper.h"

#include <QByteArray>
#include <QEvent>
#include <QString>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

// The text of an HTML file's bytes in the encoding its meta element declares (UTF-8 when none),
// with CR LF and lone CR line ends read as LF, as HTML parsers read them.
QString htmlText(const QByteArray& bytes);

// The file a document address names: a path, or a file: URL. Empty for an empty address.
QString htmlFilePath(const QString& address);

// The bytes of a file; throws RuntimeError 75 naming the file and the reason when it cannot be
// read.
QByteArray readHtmlFile(const QString& path);

// Writes the bytes to the file in one piece (a file that cannot be written in full is left as it
// was); throws RuntimeError 75 naming the file and the reason.
void writeHtmlFile(const QString& path, const QByteArray& bytes);

// A picture that a document names, read afresh from disk: the name resolved against the folder
// of the document's file. Null when it is no local picture.
QVariant loadLocalImage(const QString& documentPath, const QUrl& name);

// A Qt text view (browser or editor) whose pictures come from the folder of the file it shows and
// whose document sizes its text in points (documentFont).
template <class TextView>
class LocalPictureView : public TextView {
 public:
  LocalPictureView() { this->document()->setDefaultFont(documentFont(this->font())); }
  QVariant loadResource(int type, const QUrl& name) override {
    if (type == QTextDocument::ImageResource) {
      QVariant image = loadLocalImage(filePath, name);
      if (image.isValid()) return image;
    }
    return TextView::loadResource(type, name);
  }
  QString filePath;  // the file shown

 protected:
  // The view gives its document its own font on every font change; the size goes over in points.
  void changeEvent(QEvent* event) override {
    TextView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
      this->document()->setDefaultFont(documentFont(this->font()));
  }
};
