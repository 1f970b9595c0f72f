#include "platform/forms/timer.h"

#include "platform/forms/event_errors.h"

namespace {
constexpr int kShortestTick = 10;
}

Timer::Timer() {
  m_timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&m_timer, &QTimer::timeout, [this] { fire(); });
}

int Timer::Interval() const { return m_interval; }

void Timer::setInterval(int ms) {
  m_interval = std::max(0, ms);
  restart();  // the count starts again with the new interval
}

bool Timer::Enabled() const { return m_enabled; }

void Timer::setEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  restart();
}

void Timer::restart() {
  if (m_enabled && m_interval > 0) {
    m_timer.start(std::max(m_interval, kShortestTick));
  } else {
    m_timer.stop();
  }
}

void Timer::fire() {
  // A tick while the handler still runs (its message box spins the event loop) is dropped.
  if (m_running || !onTimer) return;
  m_running = true;
  runEventHandler([this] { onTimer(); });
  m_running = false;
}
