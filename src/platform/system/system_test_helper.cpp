// Child process for the system tests: takes a single-instance lock, or records its arguments.
#include "platform/system/single_instance.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() >= 4 && (args[1] == "try" || args[1] == "hold")) {
    SingleInstanceLock lock(args[3], args[2]);
    if (!lock.tryLock()) return 3;
    if (args[1] == "try") return 0;
    std::printf("locked\n");
    std::fflush(stdout);
    for (;;) QThread::sleep(1);  // until killed
  }
  // "record" and its arguments, an address as an opener receives it, or a document as the
  // program that opens it receives it: the arguments are written to the file the test names.
  if (args.size() >= 2 &&
      (args[1] == "record" || args[1].contains("://") || QFileInfo::exists(args[1]))) {
    QFile out(qEnvironmentVariable("VT_ARGS_FILE"));
    if (!out.open(QIODevice::WriteOnly)) return 4;
    for (qsizetype i = args[1] == "record" ? 2 : 1; i < args.size(); ++i) {
      out.write((args[i] + "\n").toUtf8());
    }
    return 0;
  }
  return 2;
}
