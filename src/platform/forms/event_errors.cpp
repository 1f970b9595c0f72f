/*
 * Passes an error that escaped an event handler to the installed handler, kept in a function-local
 * static so that it is constructed on first use, or else shows a message box.
 */
#include "platform/forms/event_errors.h"

#include "platform/forms/message_service.h"

namespace {
UnhandledErrorHandler& handler() {
  static UnhandledErrorHandler h;
  return h;
}
}  // namespace

void setUnhandledErrorHandler(UnhandledErrorHandler h) { handler() = std::move(h); }

void reportUnhandledError(const RuntimeError& error) {
  if (handler()) {
    try {
      handler()(error);
    } catch (...) {
      // A failing report must not end the program.
    }
    return;
  }
  MsgBox(error.description(), MsgBoxStyle::vbOKOnly, QString());
}
