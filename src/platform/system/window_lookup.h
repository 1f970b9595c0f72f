// The program's own top-level windows: found by title, asked to close, tested for existence.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// A found window; it turns null when the window is destroyed.
using WindowHandle = QPointer<QWidget>;

// The first shown top-level window of this program whose title is exactly `title`; null when
// there is none.
WindowHandle findWindow(const QString& title);

// Asks the window to close once pending events are processed, without waiting for it (the window
// may refuse). A null handle goes nowhere.
void postCloseRequest(const WindowHandle& window);

// True while the handle names a window that is still shown.
bool isWindow(const WindowHandle& window);
