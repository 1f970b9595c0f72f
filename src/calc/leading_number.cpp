#include "calc/leading_number.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace calc {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The longest leading text of the form [sign] digits [. digits] [e [sign] digits].
std::string leadingNumber(const std::string& s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return {};
  size_t mantissaEnd = i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < s.size() && isDigit(s[j])) ++j, ++expDigits;
    if (expDigits > 0) return s.substr(0, j);
  }
  return s.substr(0, mantissaEnd);
}

// The power of ten of a number's first significant digit, plus one (so above 0 means at least 1),
// read from its text without converting it. An exponent of any length is read without overflow:
// beyond kExponentLimit it counts as that limit, far past what any text's digits can make up.
long long decimalMagnitude(const std::string& s) {
  constexpr long long kExponentLimit = 100'000'000'000'000'000;
  size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  long long magnitude = 0;
  bool significant = false;
  for (; i < s.size() && isDigit(s[i]); ++i) {
    significant = significant || s[i] != '0';
    if (significant) ++magnitude;
  }
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && isDigit(s[i]); ++i) {
      if (significant) continue;
      if (s[i] != '0')
        significant = true;
      else
        --magnitude;
    }
  }
  if (!significant) return 0;  // zero, whatever its exponent
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    long long exponent = 0;
    for (; i < s.size() && isDigit(s[i]); ++i)
      exponent = std::min(kExponentLimit, exponent * 10 + (s[i] - '0'));
    magnitude += negative ? -exponent : exponent;
  }
  return magnitude;
}

}  // namespace

LeadingNumber readLeadingNumber(QStringView text) {
  // Only ASCII can belong to a number; the rest of the text does not matter.
  std::string ascii;
  for (QChar c : text) {
    if (c.unicode() >= 128) break;
    ascii.push_back(char(c.unicode()));
  }
  const std::string number = leadingNumber(ascii);
  if (number.empty()) return {};
  const char* first = number.data();
  if (*first == '+') ++first;  // from_chars takes no plus sign
  double value = 0;
  auto [end, ec] = std::from_chars(first, number.data() + number.size(), value);
  (void)end;
  if (ec == std::errc::result_out_of_range) return {0, decimalMagnitude(number) > 0};
  return {value, false};
}

}  // namespace calc
