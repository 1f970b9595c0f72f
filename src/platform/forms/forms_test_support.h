// Helpers of the forms tests: readable QString output and waiting on the event loop.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QTest>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace forms_test {

// Runs the queued events (posted keystrokes, deferred deletes) a few times over.
inline void processEvents() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Spins the event loop until the condition holds or a generous limit passes.
template <class F>
bool waitFor(F&& condition, int limitMs = 10000) {
  QDeadlineTimer deadline(limitMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(5);
  }
  return true;
}

}  // namespace forms_test
