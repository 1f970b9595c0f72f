// Fuzz target: the leading-number reader and the number formats, under the locale the
// environment names (CTest runs it under C and under one that writes a decimal comma).
//   Input: a text (its bytes as UTF-8); its first 8 bytes are also taken as a double.
//   Checks: no crash; an overflow reads as 0 and anything else as a finite value; every format
//   writes a point and no other character that is not part of a number, and reads back as the
//   value it was made from: the general format to 15 digits, the 2-decimal texts to half a
//   hundredth.
#include "calc/leading_number.h"
#include "calc/number_format.h"
#include "fuzz/fuzz_check.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool onlyNumberCharacters(const QString& text) {
  for (QChar c : text)
    if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char(',') ||
          c == QLatin1Char('E') || c == QLatin1Char('+')))
      return false;
  return true;
}

// The largest value whose 15-digit text does not round up past the largest double.
constexpr double kLargest15Digits = 1.79769313486231e308;

double readBack(QString text, double x) {
  const calc::LeadingNumber n = calc::readLeadingNumber(text.remove(QLatin1Char(',')));
  if (n.overflow) {
    FUZZ_CHECK(std::fabs(x) > kLargest15Digits);
    return x;
  }
  return n.value;
}

void checkFormats(double x) {
  const QString general = calc::generalNumber(x);
  const QString two = calc::textWith2Decimals(x);
  const QString padded = calc::pattern00_00(x);
  if (!std::isfinite(x)) {
    FUZZ_CHECK(two == general && padded == general);
    return;
  }
  for (const QString* text : {&general, &two, &padded}) FUZZ_CHECK(onlyNumberCharacters(*text));
  FUZZ_CHECK(!general.contains(QLatin1Char(',')) && !padded.contains(QLatin1Char(',')));
  const double back = readBack(general, x);
  // A value below the smallest normal double may read as 0, as any text too small for one does.
  FUZZ_CHECK(std::fabs(back - x) <= std::fabs(x) * 1e-14 ||
             (back == 0 && std::fabs(x) < std::numeric_limits<double>::min()));
  // 15 significant digits, then rounded to hundredths.
  const double allowed = 0.005 + std::fabs(x) * 1e-14;
  FUZZ_CHECK(std::fabs(readBack(two, x) - x) <= allowed);
  FUZZ_CHECK(std::fabs(readBack(padded, x) - x) <= allowed);
  const double rounded = calc::roundTo2(x);
  FUZZ_CHECK(std::fabs(rounded - x) <= allowed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::useEnvironmentLocale();
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const calc::LeadingNumber n = calc::readLeadingNumber(text);
  FUZZ_CHECK(std::isfinite(n.value));
  FUZZ_CHECK(!n.overflow || n.value == 0);
  checkFormats(n.value);
  // The same text with one trailing character more is read alike once the number has ended.
  if (!text.isEmpty() && !text.back().isDigit() && text.back() != QLatin1Char('.') &&
      text.back().toLower() != QLatin1Char('e') && text.back() != QLatin1Char('-') &&
      text.back() != QLatin1Char('+')) {
    const calc::LeadingNumber longer = calc::readLeadingNumber(text + QLatin1Char('7'));
    FUZZ_CHECK(longer.overflow == n.overflow && longer.value == n.value);
  }
  if (size >= sizeof(double)) {
    double raw = 0;
    std::memcpy(&raw, data, sizeof raw);
    checkFormats(raw);
  }
  return 0;
}
