// The placeholder keys of the report template and the kind of value each one stands for.
#pragma once

#include <QString>

#include <array>

namespace report {

enum class KeyValue {
  Entered,  // text typed into a box or chosen from a list: inserted with HTML escaping
  Program,  // the program's own captions and fragments: inserted as they stand
};

struct ReportKey {
  const char* name;
  KeyValue kind;
};

inline constexpr int kReportKeyCount = 55;

// The keys in the order the report's value table lists them.
const std::array<ReportKey, kReportKeyCount>& reportKeys();

// The key of that exact name (case-sensitive), or nullptr for a text that is no key.
const ReportKey* findReportKey(const QString& name);

}  // namespace report
