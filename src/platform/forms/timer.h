// Timer: the runtime's timer control on QTimer.
#pragma once

#include <QTimer>

#include <functional>

// Fires onTimer every Interval milliseconds while Enabled. A tick that comes while the handler is
// still running (a message box of the handler is open) is skipped, never nested.
class Timer {
 public:
  Timer();
  int Interval() const;
  void setInterval(int ms);
  bool Enabled() const;
  void setEnabled(bool enabled);
  // Runs the handler once, as a tick does (tests drive ticks this way).
  void fire();

  std::function<void()> onTimer;

 private:
  QTimer m_timer;
  bool m_enabled = false;
  bool m_running = false;
};
