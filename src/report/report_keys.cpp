// The placeholder keys of the report template and the kind of value each one stands for.
#include "report/report_keys.h"

namespace report {

namespace {
// E makes fillField escape the value and P inserts it unchanged, so a key whose value can hold
// typed text must be marked E.
constexpr KeyValue E = KeyValue::Entered;
constexpr KeyValue P = KeyValue::Program;

// The entry count has to agree with kReportKeyCount: an extra entry does not compile, while one
// too few leaves a zero-initialized entry with a null name at the end.
constexpr std::array<ReportKey, kReportKeyCount> kKeys = {{
    {"sMode", P},
    {"sMode1", P},
    {"sDate", P},
    {"sSALX", E},
    {"Image", P},
    {"scompanyName", E},
    {"address", E},
    {"DocName", E},
    {"spname", E},
    {"spid", E},
    {"splace", E},
    {"sTel", E},
    {"sref", E},
    {"sage", E},
    {"EyeType", E},
    {"vit", E},
    {"Lens", E},
    {"avg", E},
    {"sk1", E},
    {"sk2", E},
    {"nConst", E},
    {"sdr", E},
    {"sFormula", E},
    {"dSpower", P},
    {"dLpower", P},
    {"notes", E},
    {"aconst1", E},
    {"acdconst1", E},
    {"sf1", E},
    {"aconst", E},
    {"acdconst", E},
    {"sf", E},
    {"EmmetropiaIOL", P},
    {"EmmetropiaIOL1", P},
    {"Emmetropia_IOL", P},
    {"Emmetropia_IOL1", P},
    {"Eye", P},
    {"ssex", P},
    {"acd1", P},
    {"lt1", P},
    {"vit1", P},
    {"al1", P},
    {"slno", P},
    {"acdavg", E},
    {"ltavg", E},
    {"vitavg", E},
    {"alavg", E},
    {"acdsd", E},
    {"ltsd", E},
    {"vitsd", E},
    {"alsd", E},
    {"iol1", P},
    {"Ref1", P},
    {"iol2", P},
    {"Ref2", P},
}};
}  // namespace

const std::array<ReportKey, kReportKeyCount>& reportKeys() { return kKeys; }

// The scan compares whole names, so "sf" does not match "sf1", and the first match wins. The
// pointer refers into the constant table: it stays valid while the program runs and must not be
// deleted.
const ReportKey* findReportKey(const QString& name) {
  for (const ReportKey& key : kKeys)
    if (name == QLatin1String(key.name)) return &key;
  return nullptr;
}

}  // namespace report
