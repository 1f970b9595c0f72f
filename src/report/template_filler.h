// Filling the report template: each field's bar-blanks, picture reference and key.
#pragma once

#include <QString>

#include <functional>

namespace report {

// The value of a listed key, read when the key is met (raw: the filler escapes entered text).
using KeyValueLookup = std::function<QString(const QString& key)>;

// One template field as it goes into the report: every "| " becomes ", "; in a field holding
// "src='", every "src='Graph.bmp" names the graph picture instead; then the field's first key
// (the text between its first "{" and the first "}" after it), when it is one of the report's
// keys, is replaced wherever it occurs in the field. Any other key stays as written.
QString fillField(QString field, const QString& graphFile, const KeyValueLookup& lookup);

// The whole report: every field of the template filled, each followed by CR LF.
QString fillTemplate(const QString& templateText, const QString& graphFile,
                     const KeyValueLookup& lookup);

}  // namespace report
