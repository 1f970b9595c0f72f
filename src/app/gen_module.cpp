// GenModule: text-to-number conversion, the numeric key filter, clearing a window, the log hook.
#include "app/gen_module.h"

#include "app/error_report.h"
#include "calc/leading_number.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/label.h"
#include "platform/forms/text_box.h"

namespace {

// Numeric text handling and window clearing shared by the forms. A key travels from a form's key
// handler through mValidateNo, which reads the box, to mValidateNoKey, which decides on plain
// values and can so be tested without a widget. Work on controls runs inside ErrorReport steps, so
// a failure is reported and the caller goes on.
const QString kModule = QStringLiteral("GenModule");

}  // namespace

double mGet_Double(const QString& text) {
  QString cleaned = text;
  // A comma is dropped as a grouping mark and never read as a decimal point: "12,5" gives 125.
  cleaned.remove(QLatin1Char(',')).remove(QLatin1Char(' ')).remove(QLatin1Char('%'));
  const calc::LeadingNumber number = calc::readLeadingNumber(cleaned);
  if (number.overflow) {
    ErrorReport report(kModule, QStringLiteral("mGet_Double"));
    report.report(RuntimeErrors::kOverflow, QStringLiteral("Overflow"), 0);
  }
  return number.value;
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
  // Room for the whole part once the point and the decimals are set aside: a maxLength of 5 with 2
  // decimals leaves 2.
  const int wholeLimit = maxLength - (decimals + 1);

  if (!mode && kind == QLatin1Char('n'))
    return (digit || backspace || KeyAscii == 110) ? KeyAscii : 0;

  if (!(digit || backspace || KeyAscii == 110 || (point && points == 0))) return 0;
  // Past the point the length is not checked here, so decimals are not counted: "7.51" still takes
  // a 2.
  if (points == 1 && !point && !backspace) return KeyAscii;
  // A full whole part, such as "43" with limit 2, takes another digit only in mode with exactly 2
  // characters selected.
  if (!point && !backspace && text.trimmed().length() >= wholeLimit) {
    if (!mode || selLength != wholeLimit) return 0;
  }
  return KeyAscii;
}

int mValidateNo(TextBox& box, int KeyAscii, bool mode, int decimals) {
  int result = 0;
  ErrorReport report(kModule, QStringLiteral("mValidateNo"));
  // A failed read of the box refuses the key.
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
    // One step per control, so a failure on one leaves the rest to be cleared.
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
