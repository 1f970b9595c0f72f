#include "platform/forms/handler_end.h"

#include "platform/forms/event_errors.h"

#include <deque>
#include <utility>

namespace {

int g_depth = 0;

std::deque<std::function<void()>>& queued() {
  static std::deque<std::function<void()>> work;
  return work;
}

// Runs the queued work, and the work that it queues in turn, each inside a scope of its own.
void runQueued() {
  while (!queued().empty()) {
    std::function<void()> work = std::move(queued().front());
    queued().pop_front();
    runEventHandler(work);
  }
}

}  // namespace

HandlerScope::HandlerScope() { ++g_depth; }

HandlerScope::~HandlerScope() {
  if (g_depth == 1) runQueued();
  --g_depth;
}

void atHandlerEnd(std::function<void()> work) {
  queued().push_back(std::move(work));
  if (g_depth == 0) runQueued();
}

ModalLoopScope::ModalLoopScope() : m_depth(g_depth) {
  g_depth = 1;  // the work's own scopes are inner ones: this loop runs what they queue
  runQueued();
  g_depth = 0;
}

ModalLoopScope::~ModalLoopScope() { g_depth = m_depth; }
