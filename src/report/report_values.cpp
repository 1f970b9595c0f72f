/*
 * Converts table cells to texts, numbers and dates, and formats numbers and dates for the report.
 * Dates are read and written through one fixed locale, so month names and AM/PM do not depend on
 * the machine's settings. The text and strict number conversions raise a ReportFault for a null
 * cell, while the date conversion returns an empty optional. The only state is constant data built
 * on first use.
 */
#include "report/report_values.h"

#include "calc/leading_number.h"
#include "calc/number_format.h"
#include "report/report_fault.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace report {

namespace {

const QLocale& english() {
  static const QLocale locale = QLocale::c();
  return locale;
}

QString usDate(const QDate& date) { return english().toString(date, QStringLiteral("M/d/yyyy")); }

// The date forms read, each tried with every time form.
const QStringList& dateForms() {
  // The order matters, because readDate takes the first form that fits the whole text.
  static const QStringList forms = {QStringLiteral("M/d/yyyy"),    QStringLiteral("M/d/yy"),
                                    QStringLiteral("yyyy-M-d"),    QStringLiteral("yyyy/M/d"),
                                    QStringLiteral("d MMM yyyy"),  QStringLiteral("d-MMM-yyyy"),
                                    QStringLiteral("d-MMM-yy"),    QStringLiteral("d MMMM yyyy"),
                                    QStringLiteral("MMM d, yyyy"), QStringLiteral("MMMM d, yyyy")};
  return forms;
}

const QStringList& timeForms() {
  // The empty form comes first and accepts a date alone, read as midnight. The others bring their
  // own leading blank or T, so readDate can simply append them to a date form.
  static const QStringList forms = {QString(),
                                    QStringLiteral(" H:mm"),
                                    QStringLiteral(" H:mm:ss"),
                                    QStringLiteral(" h:mm AP"),
                                    QStringLiteral(" h:mm:ss AP"),
                                    QStringLiteral("THH:mm:ss"),
                                    QStringLiteral("THH:mm")};
  return forms;
}

std::optional<QDateTime> readDate(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  for (const QString& date : dateForms()) {
    for (const QString& time : timeForms()) {
      QDateTime read = english().toDateTime(trimmed, date + time);
      if (!read.isValid()) continue;
      // A two-digit year is read as 19xx, so "05-Jan-24" arrives as 1924 and becomes 2024, while
      // "1/1/30" stays 1930. The check for "yyyy" keeps a year written in full, such as 1925, from
      // being moved.
      if (!date.contains(QLatin1String("yyyy")) && read.date().year() < 1930) {
        read = read.addYears(100);
      }
      return read;
    }
  }
  return std::nullopt;
}

}  // namespace

bool isNull(const QVariant& cell) { return !cell.isValid() || cell.isNull(); }

QString cellText(const QVariant& cell) {
  if (isNull(cell)) throw ReportFault::invalidUseOfNull();
  switch (cell.typeId()) {
    case QMetaType::QString:
      return cell.toString();
    case QMetaType::Bool:
      return cell.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
      // The general format hides binary residue: 0.1 + 0.2 gives "0.3".
      return calc::generalNumber(cell.toDouble());
    case QMetaType::QDate:
      return usDate(cell.toDate());
    case QMetaType::QDateTime: {
      const QDateTime dateTime = cell.toDateTime();
      // A time of exactly midnight cannot be told from no time, so only the date is written.
      if (dateTime.time() == QTime(0, 0)) return usDate(dateTime.date());
      return usDate(dateTime.date()) + QLatin1Char(' ') +
             english().toString(dateTime.time(), QStringLiteral("h:mm:ss AP"));
    }
    default:
      return cell.toString();
  }
}

// Unlike trimmed(), this leaves tabs and line ends in place. The second loop stops at from, so a
// text of spaces only gives an empty result.
QString trimBlanks(const QString& text) {
  qsizetype from = 0;
  qsizetype to = text.size();
  while (from < to && text.at(from) == QLatin1Char(' ')) ++from;
  while (to > from && text.at(to - 1) == QLatin1Char(' ')) --to;
  return text.mid(from, to - from);
}

QString withHtmlBreaks(const QString& text) {
  // replace changes the string in place, hence the copy. A lone CR or LF is left as it is.
  QString html = text;
  return html.replace(QStringLiteral("\r\n"), QStringLiteral("<Br>"));
}

std::optional<QDateTime> cellDate(const QVariant& cell) {
  switch (cell.typeId()) {
    case QMetaType::QDate:
      // startOfDay gives the first valid moment of the day, which matters where a clock change
      // skips midnight.
      return cell.toDate().startOfDay();
    case QMetaType::QDateTime:
      return cell.toDateTime();
    case QMetaType::QString:
      return readDate(cell.toString());
    // Null cells and numbers end here, so 45000 is not taken for a day count.
    default:
      return std::nullopt;
  }
}

QString shortDate(const QDateTime& date) {
  return english().toString(date, QStringLiteral("dd MMM yy"));
}

QString dateAndTime(const QDateTime& date) {
  return english().toString(date, QStringLiteral("dd/MM/yyyy HH:mm"));
}

double strictNumber(const QVariant& cell) {
  if (isNull(cell)) throw ReportFault::invalidUseOfNull();
  switch (cell.typeId()) {
    case QMetaType::QString: {
      // The pattern is anchored at both ends, so "12abc" fails as a whole, while ".5" and "12."
      // pass.
      static const QRegularExpression number(
          QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
      QString text = cell.toString().trimmed();
      // Commas must go before the match, since the pattern has no place for them: "1,250.5"
      // becomes "1250.5".
      text.remove(QLatin1Char(','));
      if (!number.match(text).hasMatch()) throw ReportFault::typeMismatch();
      const double value = text.toDouble();
      // A text such as "1e999" fits the pattern but converts to infinity, so the range is checked
      // separately.
      if (!std::isfinite(value)) throw ReportFault(QStringLiteral("Overflow"));
      return value;
    }
    case QMetaType::Bool:
      // True counts as -1, not 1.
      return cell.toBool() ? -1 : 0;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
      throw ReportFault::typeMismatch();
    default: {
      bool ok = false;
      const double value = cell.toDouble(&ok);
      if (!ok) throw ReportFault::typeMismatch();
      return value;
    }
  }
}

double leadingNumber(const QString& text) {
  QString packed = text;
  // Blanks inside the text go too, so "- 4" is read as -4. Commas stay and end the number.
  packed.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).remove(QLatin1Char('\n'));
  const calc::LeadingNumber number = calc::readLeadingNumber(packed);
  if (number.overflow) throw ReportFault(QStringLiteral("Overflow"));
  return number.value;
}

QString numberWith2Decimals(double x) { return calc::textWith2Decimals(x); }

// Rounding first makes the decimals ".00", and chopping three characters removes them with the
// point: 12.5 becomes "13.00", then "13".
QString wholeNumber(double x) { return calc::textWith2Decimals(std::round(x)).chopped(3); }

}  // namespace report
