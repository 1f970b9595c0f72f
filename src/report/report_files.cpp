// The names of the report's files and the dates written into names and reports.
#include "report/report_files.h"

namespace report {

namespace {
// Pads with zeros but never shortens: 5 gives "05", while 2024 would stay four digits long.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
QString fourDigits(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

QString monthAbbreviation(const QDate& date, const QLocale& locale) {
  return locale.monthName(date.month(), QLocale::ShortFormat);
}

// The category test adds the control characters from 0x80 to 0x9F, which the first line does not
// cover.
bool unfitForFileName(QChar c) {
  if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
  if (c.category() == QChar::Other_Control) return true;
  return QStringView(u"\\/:*?\"<>|").contains(c);
}
}  // namespace

QString reportNameDate(const QDate& date, const QLocale& locale) {
  return twoDigits(date.day()) + QLatin1Char('_') + monthAbbreviation(date, locale) +
         QLatin1Char('_') + fourDigits(date.year());
}

// Nothing is cleaned here, so the result may hold path separators and must pass through
// patientCopyFileName before it names a file.
QString reportBaseName(const QString& patientName, const QDate& date, const QLocale& locale) {
  return patientName.toUpper() + QLatin1Char('_') + reportNameDate(date, locale);
}

QString patientCopyFileName(const QString& baseName) {
  QString name = baseName;
  // Replaces one character by one, so the length is kept.
  for (QChar& c : name)
    if (unfitForFileName(c)) c = QLatin1Char('_');
  // Only the dots at the start are changed. "../X" is ".._X" after the first loop and "___X" after
  // this one, while "DR. J.R." keeps its dots.
  for (QChar& c : name) {
    if (c != QLatin1Char('.')) break;
    c = QLatin1Char('_');
  }
  return name + QLatin1String(".htm");
}

QString graphFileName(const QDateTime& time) {
  const QDate d = time.date();
  const QTime t = time.time();
  // The year is cut to two digits before padding, so 2009 gives 9 and then "09".
  return QLatin1String("Graph") + twoDigits(d.day()) + twoDigits(d.month()) +
         twoDigits(d.year() % 100) + twoDigits(t.hour()) + twoDigits(t.minute()) +
         QLatin1String(".bmp");
}

QString dateSeparator(const QLocale& locale) {
  const QString format = locale.dateFormat(QLocale::ShortFormat);
  bool quoted = false;
  // Letters and quoted text in the format are passed over, so "dd.MM.yy" gives "." from its third
  // character.
  for (const QChar c : format) {
    if (c == QLatin1Char('\'')) {
      quoted = !quoted;
    } else if (!quoted && !c.isLetter() && !c.isSpace()) {
      return QString(c);
    }
  }
  return QStringLiteral("/");
}

QString reportDateText(const QDate& date, const QLocale& locale) {
  const QString sep = dateSeparator(locale);
  return twoDigits(date.day()) + sep + monthAbbreviation(date, locale) + sep +
         fourDigits(date.year());
}

}  // namespace report
