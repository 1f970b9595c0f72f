// The report template read as a sequence of fields.
#include "report/template_reader.h"

namespace report {

namespace {
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
}  // namespace

bool TemplateReader::atLineEnd() const {
  const QChar c = m_text.at(m_pos);
  return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

void TemplateReader::skipDelimiter() {
  if (atEnd()) return;
  const QChar c = m_text.at(m_pos);
  if (c != QLatin1Char(',') && c != QLatin1Char('\r') && c != QLatin1Char('\n')) return;
  ++m_pos;
  // CR LF is one line end.
  if (c == QLatin1Char('\r') && !atEnd() && m_text.at(m_pos) == QLatin1Char('\n')) ++m_pos;
}

QString TemplateReader::readField() {
  while (!atEnd() && isBlank(m_text.at(m_pos))) ++m_pos;
  if (atEnd()) return {};

  QString field;
  if (m_text.at(m_pos) == QLatin1Char('"')) {
    const qsizetype close = m_text.indexOf(QLatin1Char('"'), m_pos + 1);
    const qsizetype end = close < 0 ? m_text.size() : close;
    field = m_text.mid(m_pos + 1, end - m_pos - 1);
    m_pos = close < 0 ? end : end + 1;
    // The rest of the field after the closing quote belongs to no field.
    while (!atEnd() && m_text.at(m_pos) != QLatin1Char(',') && !atLineEnd()) ++m_pos;
  } else {
    const qsizetype start = m_pos;
    while (!atEnd() && m_text.at(m_pos) != QLatin1Char(',') && !atLineEnd()) ++m_pos;
    field = m_text.mid(start, m_pos - start);
  }
  skipDelimiter();
  return field;
}

QStringList readTemplateFields(const QString& text) {
  TemplateReader reader(text);
  QStringList fields;
  while (!reader.atEnd()) fields.append(reader.readField());
  return fields;
}

}  // namespace report
