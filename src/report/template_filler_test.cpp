// Filling template fields: keys, the picture reference, bar-blanks and escaping of typed text.
#include "report/template_filler.h"

#include "report/report_keys.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

namespace {

using report::fillField;
using report::fillTemplate;

// Values by key; every lookup is counted.
struct Values {
  QHash<QString, QString> values;
  QStringList asked;
  // The returned function captures this, so the Values object must outlive it. A key without an
  // entry is still recorded in asked and yields an empty string.
  report::KeyValueLookup lookup() {
    return [this](const QString& key) {
      asked.append(key);
      return values.value(key);
    };
  }
};

// The test generator uses name as the suffix of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct FieldCase {
  const char* name;
  const char* field;
  const char* filled;
};

class FillFieldCases : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FillFieldCases, FillsTheField) {
  Values v;
  // "spid" has a value here, so the cases where "{spid}" stays as written show that the key was
  // passed over, not that its value was missing.
  v.values = {{"spname", "Ann"}, {"spid", "42"}, {"sMode", "Auto"}, {"sf", "1.5"}};
  EXPECT_EQ(fillField(QString::fromUtf8(GetParam().field), "Graph0503241507.bmp", v.lookup()),
            QString::fromUtf8(GetParam().filled));
}

// Several cases turn on how fillField finds the key. Empty braces give a name of length zero,
// which ends the search before "{spname}" is reached. The closing brace is looked for only after
// the opening one, so "} {spname" has no key. The replacement covers both braces, which is why
// "{sf}" leaves "{sf1}" alone.
INSTANTIATE_TEST_SUITE_P(
    Keys, FillFieldCases,
    ::testing::Values(FieldCase{"OneKey", "<td>{spname}</td>", "<td>Ann</td>"},
                      FieldCase{"SameKeyTwice", "{spname} / {spname}", "Ann / Ann"},
                      FieldCase{"OnlyTheFirstKeyCounts", "{spname} {spid}", "Ann {spid}"},
                      FieldCase{"SecondKeyStaysWhenTheFirstIsUnknown", "{nokey} {spid}",
                                "{nokey} {spid}"},
                      FieldCase{"OtherLetterCaseIsNoKey", "{SPNAME} {Spname}", "{SPNAME} {Spname}"},
                      FieldCase{"EmptyBraces", "<td>{}</td> {spname}", "<td>{}</td> {spname}"},
                      FieldCase{"LoneClosingBrace", "a } b", "a } b"},
                      FieldCase{"ClosingBraceOnlyBeforeTheOpening", "} {spname", "} {spname"},
                      FieldCase{"KeyNameWithoutBracesIsText", "spname {sf}", "spname 1.5"},
                      FieldCase{"ShortKeyInsideALongerName", "{sf}{sf1}", "1.5{sf1}"},
                      FieldCase{"BarBlankBecomesCommaBlank", "Arial| sans-serif| {sMode}",
                                "Arial, sans-serif, Auto"},
                      FieldCase{"BarWithoutBlankStays", "a|b", "a|b"},
                      FieldCase{"PictureReference", "<img src='Graph.bmp' alt='A-scan'>",
                                "<img src='Graph0503241507.bmp' alt='A-scan'>"},
                      FieldCase{"PictureReferenceInDoubleQuotesStays", "<img src=\"Graph.bmp\">",
                                "<img src=\"Graph.bmp\">"},
                      FieldCase{"GraphNameWithoutSrcStays", "Graph.bmp", "Graph.bmp"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FillField, TypedTextIsEscapedAndTheProgramsOwnTextIsNot) {
  Values v;
  // "spname" and "address" are entered keys and "iol1" is a program key. The same kind of markup
  // is therefore escaped in the first and kept in the last, while the CR LF inside the address
  // passes through escaping unchanged.
  v.values = {{"spname", "Smith & <b>Sons</b>"},
              {"iol1", "</font><font size='2'>21.50"},
              {"address", "1 Main Street, Town\r\nCounty"}};
  EXPECT_EQ(fillField("<b>{spname}</b>", {}, v.lookup()),
            "<b>Smith &amp; &lt;b&gt;Sons&lt;/b&gt;</b>");
  EXPECT_EQ(fillField("{iol1}", {}, v.lookup()), "</font><font size='2'>21.50");
  EXPECT_EQ(fillField("{address}", {}, v.lookup()), "1 Main Street, Town\r\nCounty");
}

TEST(FillField, ValuesAreReadOncePerFieldWhenTheirKeyIsMet) {
  Values v;
  fillField("{sDate} {sDate}", {}, v.lookup());
  fillField("no key here", {}, v.lookup());
  fillField("{unknown}", {}, v.lookup());
  fillField("{sDate}", {}, v.lookup());
  // The first call asks once for its two occurrences, the next two calls ask nothing, and the last
  // asks again because no value is kept between fields: two entries in all.
  EXPECT_EQ(v.asked, QStringList({"sDate", "sDate"}));
}

TEST(FillField, InsertedValuesAreNotSearchedForKeysOrBars) {
  Values v;
  // The value of "notes" holds both a known key and a bar-blank. Bars are replaced before the
  // value goes in, and only one key is handled per field, so both must survive.
  v.values = {{"notes", "{spname}| x"}, {"spname", "Ann"}};
  EXPECT_EQ(fillField("{notes}", {}, v.lookup()), "{spname}| x");
}

TEST(FillTemplate, EveryFieldIsOneLineEndingInCrLf) {
  Values v;
  v.values = {{"spname", "Ann"}, {"spid", "42"}};
  // A comma ends a field just as a line end does, so the second line becomes two output lines, and
  // the blank after its comma is dropped. The empty line stays as an empty field, and the last
  // line gets a CR LF although the template has none there.
  const QString text =
      "<p>{spname} {spid}</p>\r\n"
      "<p>{spname}</p>, <p>{spid}</p>\r\n"
      "\r\n"
      "<p>x| y</p>";
  // The first field keeps "{spid}" because only its first key is filled, while in the split second
  // line each key is the first of its own field.
  EXPECT_EQ(fillTemplate(text, "G.bmp", v.lookup()),
            "<p>Ann {spid}</p>\r\n<p>Ann</p>\r\n<p>42</p>\r\n\r\n<p>x, y</p>\r\n");
}

TEST(ReportKeys, FiftyFiveDistinctKeysFoundByTheirExactName) {
  QSet<QString> names;
  for (const report::ReportKey& key : report::reportKeys()) {
    names.insert(QLatin1String(key.name));
    // Comparing addresses shows that the search returns the table's own entry. For a repeated name
    // it would return the earlier entry, and this would fail at the later one.
    EXPECT_EQ(report::findReportKey(QLatin1String(key.name)), &key);
  }
  EXPECT_EQ(names.size(), 55);
  // The table has "sDate", so a difference in case alone must give no key.
  EXPECT_EQ(report::findReportKey("sdate"), nullptr);
  EXPECT_EQ(report::findReportKey(""), nullptr);
}

TEST(ReportKeys, EnteredTextIsEscapedAndOwnTextIsNot) {
  // These samples guard the kind column of the table: a key moved from Entered to Program would
  // put typed text into the HTML without escaping.
  for (const char* entered : {"spname", "spid", "address", "scompanyName", "DocName", "notes",
                              "sSALX", "EyeType", "sFormula", "sage", "sk1", "aconst1"})
    EXPECT_EQ(report::findReportKey(entered)->kind, report::KeyValue::Entered) << entered;
  // The reverse holds here: fragments such as "iol1" carry font tags and breaks, which would show
  // as plain text if the key were marked Entered.
  for (const char* own : {"sMode", "sMode1", "sDate", "Image", "Eye", "ssex", "acd1", "slno",
                          "iol1", "Ref2", "EmmetropiaIOL", "Emmetropia_IOL1", "dSpower"})
    EXPECT_EQ(report::findReportKey(own)->kind, report::KeyValue::Program) << own;
}

}  // namespace
