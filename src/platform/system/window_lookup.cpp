/*
 * Searches the application's top-level widgets by title and acts on the result through a handle
 * that notices destruction.
 */
#include "platform/system/window_lookup.h"

#include <QApplication>
#include <QMetaObject>

WindowHandle findWindow(const QString& title) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isWindow() && widget->isVisible() && widget->windowTitle() == title) return widget;
  }
  return nullptr;
}

void postCloseRequest(const WindowHandle& window) {
  // Qt drops the queued call if the window is destroyed before it runs.
  if (window) QMetaObject::invokeMethod(window.data(), &QWidget::close, Qt::QueuedConnection);
}

bool isWindow(const WindowHandle& window) { return window && window->isVisible(); }
