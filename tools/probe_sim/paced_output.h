// Output paced at the rate a serial line carries it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <chrono>

// Bytes waiting to be sent no faster than a line of a given rate carries them: one byte every
// 1/rate seconds, each queued byte behind the one before, a byte queued on an idle line at once.
class PacedOutput {
 public:
  using Clock = std::chrono::steady_clock;

  // Queues bytes behind those still waiting; from now on they go at bytesPerSecond.
  void add(QByteArrayView bytes, Clock::time_point now, double bytesPerSecond);
  // How many of the waiting bytes are due by now.
  qsizetype due(Clock::time_point now) const;
  QByteArrayView waiting() const { return m_waiting; }
  // Takes the first n waiting bytes off the queue as sent.
  void drop(qsizetype n);
  bool pending() const { return !m_waiting.isEmpty(); }
  // When the first waiting byte is due.
  Clock::time_point nextDue() const { return m_next; }
  void clear() { m_waiting.clear(); }

 private:
  QByteArray m_waiting;
  Clock::time_point m_next{};
  double m_rate = 1;
};
