// Work that waits until the event handler being run has returned.
#pragma once

#include <functional>

// The run of an event handler, or of a procedure whose deferred work is to be done when it
// returns. Scopes nest; work queued inside them runs when the outermost one ends.
class HandlerScope {
 public:
  HandlerScope();
  ~HandlerScope();
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;
};

// Queues work for the end of the outermost handler scope; outside any scope it runs at once.
// An error the work lets pass is reported as an unhandled error of an event handler.
void atHandlerEnd(std::function<void()> work);

// A modal loop run inside a handler (a message box). The work queued so far runs first, so that
// the window shows it while the loop runs, and the handlers the loop runs are outermost ones.
class ModalLoopScope {
 public:
  ModalLoopScope();
  ~ModalLoopScope();
  ModalLoopScope(const ModalLoopScope&) = delete;
  ModalLoopScope& operator=(const ModalLoopScope&) = delete;

 private:
  int m_depth;
};
