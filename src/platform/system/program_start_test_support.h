// Reading what the system test helper, started as another program, was given.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>

// Waits for the detached helper to write its arguments to `file`, one a line.
inline QStringList recordedArguments(const QString& file) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 30000) {
    QFile in(file);
    if (in.open(QIODevice::ReadOnly)) {
      const QString text = QString::fromUtf8(in.readAll());
      if (text.endsWith('\n')) return text.split('\n', Qt::SkipEmptyParts);
    }
    QThread::msleep(20);
  }
  return {"<nothing recorded>"};
}
