// The velocity table of the eye types.
#include "app/eye_velocities.h"

#include <array>

namespace {

// Turns an eye type text into three velocity texts by searching a fixed table for an exact match;
// a miss gives empty texts, with "Manual" alone flagged as typed by the operator.
struct Row {
  const char* eyeType;
  const char* vitreous;
  const char* lens;
  const char* average;
};

// Spelling and case must match the entries that frmPatn::fillLists adds, or the lookup finds no
// row.
constexpr std::array<Row, 8> kTable{{
    {"Normal", "1532", "1641", "1548"},
    {"Mid Cataract", "1532", "1639", "1547"},
    {"Moderate Cat", "1532", "1629", "1546"},
    {"Dense Cat", "1532", "1619", "1544"},
    {"Aphakic", "1532", "0", "1532"},
    {"Pseudo(PMMA)", "1532", "2718", "1689"},
    {"Pseudo(Silicon)", "1532", "1486", "1527"},
    {"Pseudo(Acrylic)", "1532", "2200", "1621"},
}};

}  // namespace

EyeVelocities eyeVelocities(const QString& eyeType) {
  const QString type = eyeType.trimmed();
  for (const Row& row : kTable) {
    if (type == QLatin1String(row.eyeType))
      return {QString::fromLatin1(row.vitreous), QString::fromLatin1(row.lens),
              QString::fromLatin1(row.average), false};
  }
  EyeVelocities none;
  none.typedByOperator = type == QLatin1String("Manual");
  return none;
}
