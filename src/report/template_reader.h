// The report template read as a sequence of fields.
#pragma once

#include <QString>
#include <QStringList>

namespace report {

// Reads a template field by field. A field ends at a comma or at a line end (CR LF, LF or a lone
// CR), which is consumed; blanks and tabs in front of a field are skipped; a field that begins
// with a double quote runs to the next double quote (commas and line ends included) and loses
// both quotes, and whatever follows the closing quote up to the field's end is dropped. An empty
// line is an empty field. Reading ends when the text is used up at the start of a field.
class TemplateReader {
 public:
  explicit TemplateReader(QString text) : m_text(std::move(text)) {}

  bool atEnd() const { return m_pos >= m_text.size(); }
  // The next field; an empty text at the end.
  QString readField();

 private:
  bool atLineEnd() const;
  void skipDelimiter();

  QString m_text;
  qsizetype m_pos = 0;
};

// Every field of a template, in order.
QStringList readTemplateFields(const QString& text);

}  // namespace report
