// The template's text from its bytes, and the report's bytes in the template's encoding.
#pragma once

#include <QByteArray>
#include <QString>

namespace report {

struct TemplateText {
  QString text;
  QByteArray encoding;  // the encoding the template's meta element declares, UTF-8 when none
};

// Decodes a template in the encoding its meta element declares (UTF-8 when it declares none).
TemplateText decodeTemplate(const QByteArray& bytes);

// The report's bytes in the template's encoding, so that the report's meta element stays true;
// a character the encoding lacks is written as a numeric character reference. UTF-8 starts with
// a byte-order mark, which browsers honour before any declaration: a template that declares
// nothing, or declares it too late for a browser to see, still gives a readable page.
QByteArray encodeReport(const QString& report, const QByteArray& encoding);

}  // namespace report
