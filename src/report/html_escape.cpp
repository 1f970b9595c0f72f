// Escaping of typed text for insertion into an HTML page.
#include "report/html_escape.h"

namespace report {

QString escapeHtml(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (c == QLatin1Char('&'))
      out += QLatin1String("&amp;");
    else if (c == QLatin1Char('<'))
      out += QLatin1String("&lt;");
    else if (c == QLatin1Char('>'))
      out += QLatin1String("&gt;");
    else
      out += c;
  }
  return out;
}

}  // namespace report
