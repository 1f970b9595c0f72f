// Filling the report template: each field's bar-blanks, picture reference and key.
#include "report/template_filler.h"

#include "report/html_escape.h"
#include "report/report_keys.h"
#include "report/template_reader.h"

namespace report {

QString fillField(QString field, const QString& graphFile, const KeyValueLookup& lookup) {
  field.replace(QLatin1String("| "), QLatin1String(", "));
  if (field.contains(QLatin1String("src='")))
    field.replace(QLatin1String("src='Graph.bmp"), QLatin1String("src='") + graphFile);

  const qsizetype start = field.indexOf(QLatin1Char('{')) + 1;
  const qsizetype end = field.indexOf(QLatin1Char('}'), start);
  if (end <= start) return field;
  const QString name = field.mid(start, end - start);
  const ReportKey* key = findReportKey(name);
  if (!key) return field;

  // Read once, when the key is met; inserted values are not searched again.
  const QString value = lookup(name);
  field.replace(QLatin1Char('{') + name + QLatin1Char('}'),
                key->kind == KeyValue::Entered ? escapeHtml(value) : value);
  return field;
}

QString fillTemplate(const QString& templateText, const QString& graphFile,
                     const KeyValueLookup& lookup) {
  QString report;
  TemplateReader reader(templateText);
  while (!reader.atEnd()) {
    report += fillField(reader.readField(), graphFile, lookup);
    report += QLatin1String("\r\n");
  }
  return report;
}

}  // namespace report
