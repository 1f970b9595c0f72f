// The patient master record: its properties, start values, identifiers and error path.
#include "lib/patn_mast.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>

#include <functional>
#include <new>
#include <vector>

#include "base/runtime_error.h"
#include "lib/property_accessor.h"

namespace {

// Every property, reached through its accessors.
struct Property {
  const char* name;
  // The type as spelled in the property list, kept as text so that the tests can count and branch
  // on it.
  const char* type;
  std::function<QVariant(const PatnMast&)> get;
  std::function<void(PatnMast&, int)> setDistinct;  // writes a value that depends on the seed
};

// The overloads give the generated getters one name to call for all four property types.
QVariant asVariant(OleDate d) { return QVariant::fromValue(d); }
QVariant asVariant(qint32 n) { return QVariant::fromValue(n); }
QVariant asVariant(bool b) { return QVariant::fromValue(b); }
QVariant asVariant(const QString& s) { return QVariant::fromValue(s); }

// Left without a general definition, so a property of a new type does not build until it gets a
// test value here.
template <class T>
T distinct(int seed);
template <>
qint32 distinct<qint32>(int seed) {
  // Stays below zero for the seeds used, so it differs from the start value 0.
  return -1000 - seed;
}
template <>
QString distinct<QString>(int seed) {
  // The blanks at both ends would reveal an accessor that trims its text.
  return QStringLiteral("  value %1  ").arg(seed);
}
template <>
OleDate distinct<OleDate>(int seed) {
  // A quarter is exact in binary, so the value can be compared for equality.
  return 40000.25 + seed;
}
template <>
bool distinct<bool>(int) {
  // The only value that differs from the start value, whatever the seed.
  return true;
}

const std::vector<Property>& properties() {
  // Built once from the same list as the class, so an index here is the property's position in
  // that list and also its seed.
  static const std::vector<Property> list = {
#define PATN_MAST_PROPERTY(Type, Name, Start)                           \
  {#Name, #Type, [](const PatnMast& p) { return asVariant(p.Name()); }, \
   [](PatnMast& p, int seed) { p.Name(distinct<Type>(seed)); }},
#include "lib/patn_mast_properties.def"
#undef PATN_MAST_PROPERTY
  };
  return list;
}

// The property names as the record lists them, built from its numbered series.
QStringList expectedNames() {
  // Written out independently of the property list, so a change there must be repeated here. The
  // parts add up to 28 + 6 + 3 + 26 + 12 + 10 + 9 + 5 + 7 = 106 names.
  QStringList names = {"nRegn_No", "sMRF_No", "dtRegn_Dt", "sPatn_Name", "nAge",    "sSex",
                       "sDur_DM",  "sFH",     "sSmoking",  "sDPN",       "sDR",     "sDN",
                       "sDSLPD",   "sHTN",    "sOB",       "sBP_St",     "sBP_Sit", "sBP_Sup",
                       "sHt",      "sWt",     "sBMI",      "sWaist",     "sHip",    "sWH_Ratio",
                       "sCVS",     "sRS",     "sCNS",      "sAbdomen"};
  // Each number gives a pair, so the order is sRL_1, sLL_1, sRL_2 and so on, not one series after
  // the other.
  for (int i = 1; i <= 3; ++i)
    names << QStringLiteral("sRL_%1").arg(i) << QStringLiteral("sLL_%1").arg(i);
  names << "nFER"
        << "nSAss_Q"
        << "nMNS";
  for (int i = 1; i <= 13; ++i)
    names << QStringLiteral("sRF_%1").arg(i) << QStringLiteral("sLF_%1").arg(i);
  for (int i = 1; i <= 6; ++i)
    names << QStringLiteral("sRE_%1").arg(i) << QStringLiteral("sLE_%1").arg(i);
  for (int i = 1; i <= 10; ++i) names << QStringLiteral("sBC_%1").arg(i);
  for (int i = 1; i <= 9; ++i) names << QStringLiteral("sHm_%1").arg(i);
  for (int i = 1; i <= 5; ++i) names << QStringLiteral("sUA_%1").arg(i);
  names << "sEcg_WNL"
        << "sEcg_Ihd"
        << "sEcg_Ihd1"
        << "sOthers"
        << "nIs_Active"
        << "nAdd_By"
        << "dtAdd_On";
  return names;
}

TEST(PatnMast, HasItsPropertiesInOrderWithTheirTypes) {
  QStringList names;
  QMap<QString, int> typeCounts;
  for (const Property& p : properties()) {
    names << QString::fromLatin1(p.name);
    ++typeCounts[QString::fromLatin1(p.type)];
  }
  // Comparing the lists checks the order as well as the names.
  EXPECT_EQ(names, expectedNames());
  // The four counts add up to 106, which leaves no room for a property of another type.
  EXPECT_EQ(typeCounts.value("QString"), 97);
  EXPECT_EQ(typeCounts.value("qint32"), 6);
  EXPECT_EQ(typeCounts.value("OleDate"), 2);
  EXPECT_EQ(typeCounts.value("bool"), 1);
  // Converted to std::string because comparing two character pointers would compare addresses. The
  // last seven names take positions 99 to 105, and the flag is the fifth of them.
  EXPECT_EQ(properties()[103].type, std::string("bool"));  // nIs_Active is the flag
}

TEST(PatnMast, StartsWithZeroEmptyFalseAndTheTimeOfItsCreation) {
  // Clock readings on both sides of the construction bracket the start dates, whose exact value
  // cannot be known.
  const OleDate before = currentOleDate();
  PatnMast record;
  const OleDate after = currentOleDate();
  for (const Property& p : properties()) {
    const QVariant value = p.get(record);
    const QString type = QString::fromLatin1(p.type);
    if (type == "qint32") {
      EXPECT_EQ(value.value<qint32>(), 0) << p.name;
    } else if (type == "QString") {
      EXPECT_TRUE(value.toString().isEmpty()) << p.name;
    } else if (type == "bool") {
      EXPECT_FALSE(value.toBool()) << p.name;
    } else {
      // Only the dates are left here; the limits are inclusive because the clock may not advance
      // between readings.
      EXPECT_GE(value.toDouble(), before) << p.name;
      EXPECT_LE(value.toDouble(), after) << p.name;
    }
  }
  EXPECT_LE(record.dtRegn_Dt(), record.dtAdd_On());  // read in that order
}

TEST(PatnMast, EachWriteChangesItsOwnPropertyOnly) {
  PatnMast record;
  const std::vector<Property>& list = properties();
  std::vector<QVariant> expected;
  expected.reserve(list.size());
  // Snapshot of the start values, against which properties not yet written are compared.
  for (const Property& p : list) expected.push_back(p.get(record));
  for (std::size_t i = 0; i < list.size(); ++i) {
    list[i].setDistinct(record, static_cast<int>(i));
    // Takes over the value just read, so the inner loop looks for side effects on the other
    // properties; the stored values themselves are sampled after the loops.
    expected[i] = list[i].get(record);
    for (std::size_t j = 0; j < list.size(); ++j) {
      ASSERT_EQ(list[j].get(record), expected[j])
          << "writing " << list[i].name << " changed " << list[j].name;
    }
  }
  // The seeds are list positions: 5 for sSex, 4 for nAge (-1000 - 4 = -1004) and 105 for dtAdd_On.
  EXPECT_EQ(record.sSex(), "  value 5  ");
  EXPECT_EQ(record.nAge(), -1004);
  EXPECT_EQ(record.dtAdd_On(), 40000.25 + 105);
}

TEST(PatnMast, StoresValuesUnchecked) {
  PatnMast record;
  record.sPatn_Name(QStringLiteral("  Name with blanks  "));
  EXPECT_EQ(record.sPatn_Name(), "  Name with blanks  ");
  record.sPatn_Name(QString());
  EXPECT_TRUE(record.sPatn_Name().isEmpty());
  record.nAge(-5);
  EXPECT_EQ(record.nAge(), -5);
  record.nRegn_No(-2147483647 - 1);
  EXPECT_EQ(record.nRegn_No(), -2147483647 - 1);
  // Zero is a real date, 30 December 1899, and is not replaced by the current time.
  record.dtRegn_Dt(0.0);
  EXPECT_EQ(record.dtRegn_Dt(), 0.0);
  // The second date keeps its creation time when the first is written.
  EXPECT_NE(record.dtAdd_On(), 0.0);
  record.nIs_Active(true);
  EXPECT_TRUE(record.nIs_Active());
  // Long enough to show that texts are not cut off.
  const QString longText(100000, QLatin1Char('x'));
  record.sOthers(longText);
  EXPECT_EQ(record.sOthers(), longText);
}

TEST(PatnMast, InstancesTakeConsecutiveDebugIdentifiers) {
  PatnMast first;
  PatnMast second;
  // Holds because nothing else takes an identifier between the two constructions.
  EXPECT_EQ(second.ClassDebugID(), first.ClassDebugID() + 1);
}

TEST(PatnMast, FirstInstanceOfAProgramRunIsNumberOne) {
  // This style runs the child from a new start of the test program, so its counter is back at 0
  // whatever earlier tests created. The exit code brings the result back.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        PatnMast record;
        std::exit(record.ClassDebugID() == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(PatnMast, FailingAccessorRaisesErrorNamingThePropertyAndKind) {
  struct Case {
    const char* property;
    AccessorKind kind;
    const char* source;
  };
  const Case cases[] = {
      {"sPatn_Name", AccessorKind::Let, "PatnMast:sPatn_Name Property Let"},
      {"nRegn_No", AccessorKind::Get, "PatnMast:nRegn_No Property Get"},
      {"dtAdd_On", AccessorKind::Let, "PatnMast:dtAdd_On Property Let"},
  };
  for (const Case& c : cases) {
    try {
      // Calls the trap directly with a body that throws, since a real accessor cannot be made to
      // run out of memory on demand.
      runPropertyAccessor("PatnMast", c.property, c.kind,
                          []() -> QString { throw std::bad_alloc(); });
      ADD_FAILURE() << "no error for " << c.source;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), -2147211505);
      EXPECT_EQ(e.source(), c.source);
      EXPECT_EQ(e.description(), "An unknown error has occurred!");
    }
  }
  // Without an exception the body's result passes through unchanged.
  EXPECT_EQ(runPropertyAccessor("PatnMast", "nAge", AccessorKind::Get, [] { return 7; }), 7);
}

}  // namespace
