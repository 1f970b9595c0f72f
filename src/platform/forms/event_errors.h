// Errors that escape an event handler run by the event loop.
#pragma once

#include "base/runtime_error.h"

#include <exception>
#include <functional>

// Receives an error that no procedure caught, so that it is reported and the program goes on.
using UnhandledErrorHandler = std::function<void(const RuntimeError& error)>;

// Installs the handler; an empty one restores the default (a message box with the description).
void setUnhandledErrorHandler(UnhandledErrorHandler handler);
void reportUnhandledError(const RuntimeError& error);

// Runs an event handler for the event loop: an error it lets pass is reported, never thrown
// through Qt. Handlers that code triggers directly (a text set from code) are not wrapped: their
// errors reach the code that triggered them.
template <class F>
void runEventHandler(F&& handler) {
  try {
    handler();
  } catch (const RuntimeError& e) {
    reportUnhandledError(e);
  } catch (const std::exception& e) {
    reportUnhandledError(
        RuntimeError(RuntimeErrors::kInvalidProcedureCall, QString::fromLocal8Bit(e.what())));
  }
}
