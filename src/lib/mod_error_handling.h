// modErrorHandling: description texts of the library classes' errors, and the raise of them.
#pragma once

#include <QString>

#include <QtGlobal>

namespace modErrorHandling {

// The base of interface-defined errors: a class error code is raised as code + this base.
inline constexpr qint32 kErrorBase = static_cast<qint32>(0x80040000u);
inline constexpr const char* kUnknownErrorText = "An unknown error has occurred!";

// The description for a code; "An unknown error has occurred!" when the text table has none.
QString GetErrorText(qint32 code);

// Raises RuntimeError with number code + kErrorBase (wrapping in 32 bits), the given source and
// the description of the code. Never returns.
[[noreturn]] void RaiseError(qint32 code, const QString& source);

}  // namespace modErrorHandling
