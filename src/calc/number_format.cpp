#include "calc/number_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace calc {

namespace {

// The value's 15 significant digits and the power of ten of the first one.
struct Decimal15 {
  bool negative = false;
  std::string digits;  // 15 digits, the first not 0; empty for zero
  int exponent = 0;
};

// Decimal texts are made with to_chars, which always writes a point: printf would follow the
// C library's locale, and Qt sets that from the environment.
std::string toChars(double x, std::chars_format format, int precision) {
  std::array<char, 64> buf{};
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), x, format, precision);
  return ec == std::errc() ? std::string(buf.data(), end) : std::string();
}

// x is finite.
Decimal15 toDecimal15(double x) {
  Decimal15 d;
  if (x == 0) return d;
  d.negative = x < 0;
  const std::string s = toChars(std::fabs(x), std::chars_format::scientific, 14);  // d.ddde+XX
  const auto e = s.find('e');
  d.digits = s.substr(0, 1) + s.substr(2, e - 2);
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), d.exponent);
  return d;
}

// Adds one to a string of decimal digits.
void increment(std::string& digits) {
  int i = static_cast<int>(digits.size()) - 1;
  for (; i >= 0; --i) {
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      ++digits[i];
      return;
    }
  }
  digits.insert(digits.begin(), '1');
}

// The value in hundredths, rounded half away from zero on its 15-digit text; "" for zero.
std::string hundredths(const Decimal15& d) {
  if (d.digits.empty()) return {};
  const int last = d.exponent + 2;  // index of the hundredths digit
  std::string kept;
  bool up = false;
  if (last >= 0) {
    kept = d.digits.substr(0, std::min<std::size_t>(last + 1, d.digits.size()));
    kept.resize(last + 1, '0');
    up = last + 1 < static_cast<int>(d.digits.size()) && d.digits[last + 1] >= '5';
  } else {
    up = last == -1 && d.digits[0] >= '5';
  }
  if (up) increment(kept);
  const auto firstNonZero = kept.find_first_not_of('0');
  return firstNonZero == std::string::npos ? std::string() : kept.substr(firstNonZero);
}

QString fixed2(double x, bool grouped, int minIntegerDigits) {
  if (!std::isfinite(x)) return generalNumber(x);
  const Decimal15 d = toDecimal15(x);
  std::string h = hundredths(d);
  const bool negative = d.negative && !h.empty();
  if (h.size() < static_cast<std::size_t>(minIntegerDigits) + 2) {
    h.insert(0, minIntegerDigits + 2 - h.size(), '0');
  }
  std::string integer = h.substr(0, h.size() - 2);
  if (grouped) {
    for (int i = static_cast<int>(integer.size()) - 3; i > 0; i -= 3) integer.insert(i, ",");
  }
  const std::string text = (negative ? "-" : "") + integer + "." + h.substr(h.size() - 2);
  return QString::fromStdString(text);
}

}  // namespace

double roundHalfEven(double x) {
  const double below = std::floor(x);
  const double fraction = x - below;
  if (fraction > 0.5) return below + 1;
  if (fraction < 0.5) return below;
  return std::fmod(below, 2) == 0 ? below : below + 1;
}

double roundTo2(double x) {
  const double scaled = x * 100;
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return x;
  return roundHalfEven(scaled) / 100;
}

QString textWith2Decimals(double x) { return fixed2(x, true, 1); }

QString pattern00_00(double x) { return fixed2(x, false, 2); }

QString generalNumber(double x) {
  if (x == 0) return QStringLiteral("0");
  // As printf's "%.15G" in the C locale: "1E-05", "INF".
  return QString::fromLatin1(toChars(x, std::chars_format::general, 15)).toUpper();
}

}  // namespace calc
