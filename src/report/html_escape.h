// Escaping of typed text for insertion into an HTML page.
#pragma once

#include <QString>

namespace report {

// "&", "<" and ">" as character references, so that typed text shows as typed and cannot open
// or close an element. Line breaks and every other character stay as they are.
QString escapeHtml(const QString& text);

}  // namespace report
