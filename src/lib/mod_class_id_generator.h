// modClassIDGenerator: debug identifiers for new instances of the library's record class.
#pragma once

#include <QtGlobal>

namespace modClassIDGenerator {

// The identifier after last: one more, wrapping from 2147483647 to -2147483648.
constexpr qint32 nextClassId(qint32 last) {
  return static_cast<qint32>(static_cast<quint32>(last) + 1u);
}

// A new identifier: 1 for the first call of the program run, then one more each call.
qint32 GetNextClassID();

}  // namespace modClassIDGenerator
