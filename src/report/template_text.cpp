// The template's text from its bytes, and the report's bytes in the template's encoding.
#include "report/template_text.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace report {

TemplateText decodeTemplate(const QByteArray& bytes) {
  QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
  if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
  TemplateText result;
  result.encoding = decoder.name();
  result.text = decoder.decode(bytes);
  return result;
}

QByteArray encodeReport(const QString& report, const QByteArray& encoding) {
  QStringEncoder whole(encoding.constData());
  if (!whole.isValid() || whole.name() == QByteArray("UTF-8")) {
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::WriteBom);
    return utf8.encode(report);
  }
  // Character by character, so that one the encoding lacks can be written as a reference.
  QByteArray out;
  for (qsizetype i = 0; i < report.size();) {
    const qsizetype length = report.at(i).isHighSurrogate() && i + 1 < report.size() ? 2 : 1;
    const QStringView c = QStringView(report).mid(i, length);
    QStringEncoder one(encoding.constData());
    const QByteArray bytes = one.encode(c);
    const bool lacking =
        one.hasError() || (bytes == "\x1a" && c != u"\x1a") || (bytes == "?" && c != u"?");
    out += lacking ? "&#" + QByteArray::number(c.toUcs4().value(0)) + ';' : bytes;
    i += length;
  }
  return out;
}

}  // namespace report
