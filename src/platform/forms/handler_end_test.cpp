// Work left for the end of an event handler: when it runs, also around a modal message box.
#include "platform/forms/handler_end.h"

#include "platform/forms/event_errors.h"
#include "platform/forms/message_service.h"
#include "platform/forms/timer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

namespace {

// The inner handler and the procedure scope both end at a depth above one, so neither runs the
// queue. When the outer handler ends, the queue runs first in, first out, and work queued by work
// joins at the back.
TEST(HandlerEnd, WorkWaitsForTheOutermostHandler) {
  std::vector<std::string> done;
  atHandlerEnd([&] { done.push_back("outside"); });
  EXPECT_EQ(done, std::vector<std::string>{"outside"});  // no handler runs: at once

  done.clear();
  runEventHandler([&] {
    runEventHandler([&] {
      atHandlerEnd([&] { done.push_back("work"); });
      done.push_back("inner");
    });
    {
      HandlerScope procedure;  // a procedure inside the handler is no outermost scope
      atHandlerEnd([&] {
        done.push_back("more work");
        atHandlerEnd([&] { done.push_back("work of the work"); });
      });
    }
    done.push_back("outer");
  });
  EXPECT_EQ(done,
            (std::vector<std::string>{"inner", "outer", "work", "more work", "work of the work"}));
}

// The scripted messages take the place of a real box and record the error text. The failure ends
// only the work that threw, because queued items run under separate handlers.
TEST(HandlerEnd, AFailingWorkIsReportedAndTheRestRuns) {
  ScriptedMessages messages;
  bool later = false;
  runEventHandler([&] {
    atHandlerEnd([] { throw RuntimeError(5, QStringLiteral("Invalid procedure call")); });
    atHandlerEnd([&] { later = true; });
  });
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, QStringLiteral("Invalid procedure call"));
  EXPECT_TRUE(later);
}

// Entering the modal scope empties the queue and sets the depth to 0, so the tick's handler counts
// as outermost and its work runs as it returns. Leaving the scope restores the depth of 1, so the
// last work waits for the outer handler again.
TEST(HandlerEnd, AModalLoopShowsTheWorkAndRunsItsHandlersAsOutermost) {
  std::vector<std::string> done;
  runEventHandler([&] {
    atHandlerEnd([&] { done.push_back("before the box"); });
    {
      ModalLoopScope modal;
      EXPECT_EQ(done, std::vector<std::string>{"before the box"});
      runEventHandler([&] { atHandlerEnd([&] { done.push_back("tick during the box"); }); });
      EXPECT_EQ(done.size(), 2u);
    }
    atHandlerEnd([&] { done.push_back("after the box"); });
    EXPECT_EQ(done.size(), 2u);
  });
  EXPECT_EQ(done,
            (std::vector<std::string>{"before the box", "tick during the box", "after the box"}));
}

TEST(HandlerEnd, TheProgramsMessageBoxIsSuchALoop) {
  // The real box: a timer ticks while it is open, then it is closed.
  Timer timer;
  int tickWork = 0;
  timer.onTimer = [&] { atHandlerEnd([&] { ++tickWork; }); };
  timer.setInterval(5);
  bool shownFirst = false;
  bool tickedDuringBox = false;
  QTimer closer;
  // Polls until the box is open and a tick's work has run, and only then accepts it. If that work
  // were held back until the box closed, the box would stay open and the test would hang.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || tickWork == 0) return;
    tickedDuringBox = true;
    box->accept();
  });
  runEventHandler([&] {
    atHandlerEnd([&] { shownFirst = true; });
    timer.setEnabled(true);
    closer.start(10);
    MsgBox(QStringLiteral("text"), MsgBoxStyle::vbOKOnly, QStringLiteral("title"));
    timer.setEnabled(false);
    closer.stop();
    // Checked while the outer handler is still running, so the work can only have run for the box.
    EXPECT_TRUE(shownFirst);
  });
  EXPECT_TRUE(tickedDuringBox);
}

}  // namespace
