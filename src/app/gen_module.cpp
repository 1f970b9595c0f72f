// GenModule: text-to-number conversion, the numeric key filter, clearing a window, the log hook.
#include "app/gen_module.h"

#include "app/error_report.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/label.h"
#include "platform/forms/text_box.h"

#include <charconv>
#include <string>

namespace {

const QString kModule = QStringLiteral("GenModule");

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
// read from its text without converting it.
long decimalMagnitude(const std::string& s) {
  size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  long magnitude = 0;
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
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    const char* first = s.data() + i + 1;
    if (*first == '+') ++first;
    long exponent = 0;
    auto [end, ec] = std::from_chars(first, s.data() + s.size(), exponent);
    (void)end;
    if (ec == std::errc::result_out_of_range) exponent = (*first == '-') ? -1000000 : 1000000;
    magnitude += exponent;
  }
  return magnitude;
}

}  // namespace

double mGet_Double(const QString& text) {
  QString cleaned = text;
  cleaned.remove(QLatin1Char(',')).remove(QLatin1Char(' ')).remove(QLatin1Char('%'));
  if (cleaned.isEmpty()) return 0;
  std::string number = leadingNumber(cleaned.toStdString());
  if (number.empty()) return 0;
  const char* first = number.data();
  if (*first == '+') ++first;  // from_chars takes no plus sign
  double value = 0;
  auto [end, ec] = std::from_chars(first, number.data() + number.size(), value);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    // Out of range is an overflow unless the number is merely too small (then it is 0).
    if (decimalMagnitude(number) > 0) {
      ErrorReport report(kModule, QStringLiteral("mGet_Double"));
      report.report(RuntimeErrors::kOverflow, QStringLiteral("Overflow"), 0);
    }
    return 0;
  }
  return value;
}

int mValidateNoKey(const QString& text, const QString& tag, int maxLength, int selLength,
                   int KeyAscii, bool mode, int decimals) {
  if (decimals == 0) decimals = 2;
  const QChar kind = tag.isEmpty() ? QChar() : tag.at(0);
  if (kind != QLatin1Char('n') && kind != QLatin1Char('d')) return KeyAscii;

  const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
  const bool backspace = KeyAscii == 8;
  const bool point = KeyAscii == '.';
  const int points = text.count(QLatin1Char('.'));
  const int wholeLimit = maxLength - (decimals + 1);

  if (!mode && kind == QLatin1Char('n'))
    return (digit || backspace || KeyAscii == 110) ? KeyAscii : 0;

  if (!(digit || backspace || KeyAscii == 110 || (point && points == 0))) return 0;
  if (points == 1 && !point && !backspace) return KeyAscii;
  if (!point && !backspace && text.trimmed().length() >= wholeLimit) {
    if (!mode || selLength != wholeLimit) return 0;
  }
  return KeyAscii;
}

int mValidateNo(TextBox& box, int KeyAscii, bool mode, int decimals) {
  int result = 0;
  ErrorReport report(kModule, QStringLiteral("mValidateNo"));
  if (!report.step([&] {
        result = mValidateNoKey(box.Text(), box.Tag(), box.MaxLength(), box.SelLength(), KeyAscii,
                                mode, decimals);
      }))
    return 0;
  return result;
}

void mClear_All(const std::vector<Control*>& controls, bool texts, bool lists, bool /*unused*/,
                bool /*checks*/, bool labels) {
  ErrorReport report(kModule, QStringLiteral("mClear_All"));
  for (Control* control : controls) {
    report.step([&] {
      if (auto* box = dynamic_cast<TextBox*>(control)) {
        if (texts) box->setText(QString());
      } else if (auto* combo = dynamic_cast<ComboBox*>(control)) {
        // An editable list is emptied when asked; a list of entries only always loses its choice.
        if (combo->style() == ComboBox::Style::DropDownCombo) {
          if (lists) combo->Clear();
        } else {
          combo->setListIndex(-1);
        }
      } else if (auto* label = dynamic_cast<Label*>(control)) {
        if (labels) label->setCaption(QString());
      }
    });
  }
}

short mLogError(QString& /*number*/, QString& /*title*/, QString& /*procedure*/, long& /*line*/,
                QString& /*description*/) {
  return 0;
}
