/*
 * Launches other programs through QProcess with the arguments as a list; openUrl first checks the
 * address, then goes through startProgram like any other launch.
 */
#include "platform/system/program_start.h"

#include <QProcess>
#include <QUrl>

bool startProgram(const QString& program, const QStringList& arguments) {
  if (program.isEmpty()) return false;
  return QProcess::startDetached(program, arguments);
}

bool openUrl(const QString& url, const QString& opener) {
  const QUrl parsed(url, QUrl::StrictMode);
  // Schemes compare in lower case, so "HTTPS" passes.
  static const QStringList schemes = {"http", "https", "mailto", "file"};
  // A leading '-' would read as an option of the opener.
  if (!parsed.isValid() || !schemes.contains(parsed.scheme().toLower()) || url.startsWith('-')) {
    return false;
  }
  return startProgram(opener, {url});
}
