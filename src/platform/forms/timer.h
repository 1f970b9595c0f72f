// Timer: the runtime's timer control on QTimer.
#pragma once

#include <QTimer>

#include <functional>

// Fires onTimer every Interval milliseconds while Enabled (an interval of 0 never fires). A tick
// that comes while the handler is still running (a message box of the handler is open) is
// skipped, never nested. An error the handler lets pass is reported (event_errors.h).
// Intervals below 10 ms tick every 10 ms: the runtime's timers never ticked faster either, and a
// 1 ms clock would only burn the processor.
class Timer {
 public:
  Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  int Interval() const;
  void setInterval(int ms);
  bool Enabled() const;
  void setEnabled(bool enabled);
  // Runs the handler once, as a tick does (tests drive ticks this way).
  void fire();

  std::function<void()> onTimer;

 private:
  void restart();

  QTimer m_timer;
  int m_interval = 0;
  bool m_enabled = false;
  bool m_running = false;
};
