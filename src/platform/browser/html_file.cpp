// Reading HTML files from disk for the browser and editing views, with their pictures.
#include "platform/browser/html_file.h"

#include "base/runtime_error.h"
#include "platform/forms/whole_file_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringDecoder>

namespace {
// Carries HTML between disk and the views: bytes are read whole, decoded to text with uniform line
// ends, and written back through a temporary file. A file that cannot be opened or committed
// raises error 75 with its path and the reason. A picture that cannot be found or decoded gives a
// null QVariant instead, so that the view can fall back to Qt's own lookup.
constexpr long kPathFileAccessError = 75;

RuntimeError fileError(const QString& action, const QString& path, const QString& reason) {
  return RuntimeError(kPathFileAccessError,
                      QStringLiteral("Path/File access error: cannot %1 %2 (%3)")
                          .arg(action, QDir::toNativeSeparators(path), reason));
}
}  // namespace

QString htmlText(const QByteArray& bytes) {
  QStringDecoder decode = QStringDecoder::decoderForHtml(bytes);
  // A declared charset that Qt does not know gives an invalid decoder; UTF-8 takes its place.
  if (!decode.isValid()) decode = QStringDecoder(QStringConverter::Utf8);
  QString text = decode(bytes);
  // CR LF must go first: "a\r\nb" becomes "a\nb", whereas replacing lone CRs first would give two
  // line breaks.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QString htmlFilePath(const QString& address) {
  if (address.isEmpty()) return {};
  const QUrl url(address);
  // Only file: URLs are unpacked. "C:/a.html" parses as a URL with scheme "c" and is returned
  // unchanged.
  if (url.isLocalFile()) return url.toLocalFile();
  return address;
}

QByteArray readHtmlFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw fileError(QStringLiteral("read"), path, file.errorString());
  return file.readAll();
}

void writeHtmlFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw fileError(QStringLiteral("write"), path, file.errorString());
  // QSaveFile remembers a failed write and refuses the commit, so the check below covers this call
  // too.
  file.write(bytes);
  if (!file.commit()) throw fileError(QStringLiteral("write"), path, file.errorString());
}

QVariant loadLocalImage(const QString& documentPath, const QUrl& name) {
  QString path;
  if (name.isLocalFile()) {
    path = name.toLocalFile();
  } else if (name.isRelative() && !documentPath.isEmpty()) {
    // For a document "/r/page.html", the name "g.bmp" gives "/r/g.bmp"; path() drops any query or
    // fragment.
    path = QFileInfo(documentPath).dir().filePath(name.path());
  }
  if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
  QImage image(path);
  if (image.isNull()) return {};
  return image;
}
