// EventRouter: the runtime's key and focus event order on top of Qt's events.
#pragma once

#include "platform/forms/key_codes.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class Control;
class QKeyEvent;
class QWidget;

// Watches the application's key presses, focus changes and window events, and runs the controls'
// events in the runtime's order: the form's key preview before the control's KeyDown and
// KeyPress, and Validate, LostFocus, GotFocus when the focus moves from control to control.
class EventRouter : public QObject {
 public:
  // The router of the running application, installed on first use.
  static EventRouter& instance();

  // Sends a keystroke to a widget as the operator types it (press and release).
  static void type(QWidget* target, const KeyStroke& stroke);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit EventRouter(QObject* parent);
  bool routeKeyPress(QWidget* receiver, QKeyEvent* event);
  void focusChanged();
  bool moveFocusOnce();
  QPointer<QWidget>& activeControlOf(QWidget* window);
  static Control* focusTarget(QWidget* widget);

  QHash<QObject*, QPointer<QWidget>> m_activeControl;  // per top-level window
  QPointer<QWidget> m_lastActiveForm;
  bool m_inFocusChange = false;
  bool m_injecting = false;
  const QEvent* m_lastKeyEvent = nullptr;
  QPointer<QWidget> m_lastKeyReceiver;
};
