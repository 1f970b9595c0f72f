// The template's field reader: commas, line ends, blanks, quotes and empty lines.
#include "report/template_reader.h"

#include <gtest/gtest.h>

namespace {

using report::readTemplateFields;

// One row of the table below. The name becomes the last part of the generated test's name, so it
// must be unique and hold only letters, digits and underscores.
struct ReaderCase {
  const char* name;
  const char* text;
  QStringList fields;
};

class TemplateReaderCases : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(TemplateReaderCases, ReadsTheFields) {
  // The whole lists are compared, so an extra empty field after the last line end fails as surely
  // as a wrong text.
  EXPECT_EQ(readTemplateFields(QString::fromUtf8(GetParam().text)), GetParam().fields);
}

// In "a,\r\nb\r\n" the comma ends "a", the CR LF straight after it ends an empty field, and "b"
// follows; the last CR LF uses up the text, so no fourth field is read. In "\"a\"bc, d\r\n" the
// quotes give "a", "bc" is dropped up to the comma, and the blank before "d" is skipped.
INSTANTIATE_TEST_SUITE_P(
    Template, TemplateReaderCases,
    ::testing::Values(
        ReaderCase{"OneLinePerField", "<html>\r\n<body>\r\n", {"<html>", "<body>"}},
        ReaderCase{"LastLineWithoutLineEnd", "<p>a</p>\r\n</html>", {"<p>a</p>", "</html>"}},
        ReaderCase{"CommaSplitsALine", "<td>a</td>, <td>b</td>\r\n", {"<td>a</td>", "<td>b</td>"}},
        ReaderCase{"BlanksAfterACommaAreSkipped", "a,    b\r\n", {"a", "b"}},
        ReaderCase{"LeadingBlanksAndTabsOfALine", "   \t<b>x</b>\r\n", {"<b>x</b>"}},
        ReaderCase{"BlanksInsideAFieldStay",
                   "<td>Name :  {spname}</td>\r\n",
                   {"<td>Name :  {spname}</td>"}},
        ReaderCase{"EmptyLineIsAnEmptyField", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        ReaderCase{"LineOfBlanksIsAnEmptyField", "a\r\n   \r\nb\r\n", {"a", "", "b"}},
        ReaderCase{"CommaBeforeALineEnd", "a,\r\nb\r\n", {"a", "", "b"}},
        ReaderCase{"TwoCommas", "a,,b\r\n", {"a", "", "b"}},
        ReaderCase{"QuotedFieldLosesItsQuotes", "\"<p>x</p>\"\r\nb\r\n", {"<p>x</p>", "b"}},
        ReaderCase{"QuotedFieldKeepsItsCommas", "\"a, b\", c\r\n", {"a, b", "c"}},
        ReaderCase{"TextAfterTheClosingQuoteIsDropped", "\"a\"bc, d\r\n", {"a", "d"}},
        ReaderCase{"QuoteInsideAnUnquotedField", "<p id=\"x\">\r\n", {"<p id=\"x\">"}},
        ReaderCase{"UnclosedQuoteRunsToTheEnd", "\"a\r\nb", {"a\r\nb"}},
        ReaderCase{"LoneLineFeedAndCarriageReturn", "a\nb\rc\r\n", {"a", "b", "c"}},
        ReaderCase{"BarBlankIsLeftForTheFiller", "a| b\r\n", {"a| b"}},
        ReaderCase{"EmptyTemplate", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateReader, ReadsFieldByFieldUntilTheEnd) {
  // No line end follows "c", so the end of the text has to close the last field.
  report::TemplateReader reader(QStringLiteral("a, b\r\nc"));
  EXPECT_FALSE(reader.atEnd());
  EXPECT_EQ(reader.readField(), "a");
  EXPECT_EQ(reader.readField(), "b");
  EXPECT_EQ(reader.readField(), "c");
  EXPECT_TRUE(reader.atEnd());
  // Reading past the end is allowed and gives an empty text, which looks like an empty field; only
  // atEnd() tells the two apart.
  EXPECT_EQ(reader.readField(), "");
}

}  // namespace
