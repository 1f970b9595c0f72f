// modErrorHandling.
#include "lib/mod_error_handling.h"

#include <map>

#include "base/runtime_error.h"

namespace modErrorHandling {
namespace {

// The program's text table; it ships without entries.
const std::map<qint32, QString>& errorTexts() {
  static const std::map<qint32, QString> table;
  return table;
}

}  // namespace

QString GetErrorText(qint32 code) {
  const auto& table = errorTexts();
  const auto it = table.find(code);
  return it != table.end() ? it->second : QString::fromLatin1(kUnknownErrorText);
}

void RaiseError(qint32 code, const QString& source) {
  const QString description = GetErrorText(code);
  // The unsigned addition wraps by definition, while a signed one would overflow for codes below
  // -262144. For 9999, 0x80040000 + 0x270F = 0x8004270F, which is -2147211505 as a qint32.
  const auto number =
      static_cast<qint32>(static_cast<quint32>(code) + static_cast<quint32>(kErrorBase));
  throw RuntimeError(number, description, source);
}

}  // namespace modErrorHandling
