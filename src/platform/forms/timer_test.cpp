/*
 * Drives a Timer through a running event loop and counts how often its handler runs. Waiting on a
 * count rather than on a fixed time keeps the positive checks independent of exact timing, while
 * the negative checks let a fixed span pass and expect no further run. SpinningMessages stands in
 * for an open message box.
 */
#include "platform/forms/timer.h"

#include "platform/forms/forms_test_support.h"
#include "platform/forms/message_service.h"

#include <gtest/gtest.h>

#include <QEventLoop>

namespace {

using forms_test::waitFor;

// A message service whose box, like a modal one, runs the event loop while it is open.
class SpinningMessages : public MessageService {
 public:
  SpinningMessages() { setMessageService(this); }
  ~SpinningMessages() override { setMessageService(nullptr); }
  int show(const MessageRequest&) override {
    ++shown;
    // 100 ms spans ten of the 10 ms intervals, so ticks do come due while the box is open.
    QTest::qWait(100);
    return MsgBoxResult::vbOK;
  }
  int shown = 0;
};

TEST(Timer, TicksWhileEnabled) {
  Timer timer;
  int ticks = 0;
  timer.onTimer = [&] { ++ticks; };
  timer.setInterval(10);
  EXPECT_FALSE(timer.Enabled());
  timer.setEnabled(true);
  EXPECT_TRUE(waitFor([&] { return ticks >= 3; }));
  timer.setEnabled(false);
  const int stopped = ticks;
  QTest::qWait(50);
  EXPECT_EQ(ticks, stopped);
}

TEST(Timer, IntervalZeroNeverTicks) {
  Timer timer;
  int ticks = 0;
  timer.onTimer = [&] { ++ticks; };
  timer.setEnabled(true);
  QTest::qWait(50);
  EXPECT_EQ(ticks, 0);
  // The timer is already enabled, so the new interval alone starts it. It ticks every 10 ms, yet
  // the property still reads 1.
  timer.setInterval(1);
  EXPECT_EQ(timer.Interval(), 1);
  EXPECT_TRUE(waitFor([&] { return ticks >= 1; }));
}

TEST(Timer, TickDuringTheHandlersMessageBoxIsSkipped) {
  SpinningMessages messages;
  Timer timer;
  int depth = 0;
  int deepest = 0;
  int ticks = 0;
  timer.onTimer = [&] {
    ++depth;
    deepest = std::max(deepest, depth);
    if (++ticks == 1) MsgBox("Hardware Error", MsgBoxStyle::vbOKOnly, "Title");
    --depth;
  };
  timer.setInterval(10);
  timer.setEnabled(true);
  EXPECT_TRUE(waitFor([&] { return ticks >= 3; }));
  timer.setEnabled(false);
  EXPECT_EQ(messages.shown, 1);
  EXPECT_EQ(deepest, 1);
}

TEST(Timer, FireRunsTheHandlerButNeverNested) {
  Timer timer;
  int runs = 0;
  timer.onTimer = [&] {
    ++runs;
    // The outer run is still marked as running, so this call returns at once instead of recursing.
    timer.fire();  // as a tick arriving inside the handler
  };
  timer.fire();
  EXPECT_EQ(runs, 1);
}

}  // namespace
