// The error trap of the record class's property accessors.
#pragma once

#include <QString>

#include <utility>

#include "lib/mod_error_handling.h"

enum class AccessorKind { Get, Let };

// The error code every accessor of the record class raises.
inline constexpr qint32 kAccessorErrorCode = 9999;

// "<class>:<property> Property Get" or "... Property Let".
inline QString accessorSource(const char* className, const char* property, AccessorKind kind) {
  return QString::fromLatin1(className) + QLatin1Char(':') + QString::fromLatin1(property) +
         (kind == AccessorKind::Get ? QStringLiteral(" Property Get")
                                    : QStringLiteral(" Property Let"));
}

// Runs an accessor's body; anything it throws (running out of memory while copying a text is
// all it can meet) is raised to the caller as error 9999 of the accessor.
template <class Body>
auto runPropertyAccessor(const char* className, const char* property, AccessorKind kind,
                         Body&& body) -> decltype(body()) {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    modErrorHandling::RaiseError(kAccessorErrorCode, accessorSource(className, property, kind));
  }
}
