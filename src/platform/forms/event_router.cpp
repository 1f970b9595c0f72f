/*
 * Filters the events of the whole application and turns them into the runtime's control and form
 * events. Key presses pass through `routeKeyPress`, which may swallow or replace them; focus
 * changes go through `focusChanged` to `moveFocusOnce`, which remembers the active control of each
 * window. Show, activation and close only notify, and Qt then handles them as usual. Handlers may
 * delete widgets or move the focus, so widgets are held in QPointers and their controls looked up
 * again after a handler has run.
 */
#include "platform/forms/event_router.h"

#include "platform/forms/control.h"
#include "platform/forms/event_errors.h"
#include "platform/forms/form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// Gives nullptr for windows that no Form wraps, such as a plain Qt dialog.
Form* formOf(const QWidget* widget) {
  QWidget* window = widget ? widget->window() : nullptr;
  Control* control = Control::of(window);
  return control ? dynamic_cast<Form*>(control) : nullptr;
}

}  // namespace

EventRouter& EventRouter::instance() {
  // The router is a child of the application and dies with it; the QPointer then turns null, and a
  // later application gets a new router.
  static QPointer<EventRouter> router;
  if (!router) router = new EventRouter(qApp);
  return *router;
}

EventRouter::EventRouter(QObject* parent) : QObject(parent) {
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget*) { focusChanged(); });
}

void EventRouter::type(QWidget* target, const KeyStroke& stroke) {
  if (!target) return;
  QPointer<QWidget> guard(target);
  static ulong timestamp = 0;
  ++timestamp;
  // QApplication offers a key press sent from code to the shortcuts first (ShortcutOverride, then
  // the access keys of buttons and labels), as it does a typed key; one an access key takes goes
  // no further. The release follows either way, as from a keyboard.
  QKeyEvent press(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text);
  press.setTimestamp(timestamp);
  QApplication::sendEvent(target, &press);
  // The press may have closed the window and deleted the target, in which case there is nothing to
  // release.
  if (!guard) return;
  QKeyEvent release(QEvent::KeyRelease, stroke.key, stroke.modifiers, stroke.text);
  release.setTimestamp(timestamp);
  QApplication::sendEvent(target, &release);
}

bool EventRouter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (watched->isWidgetType()) {
        return routeKeyPress(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
      }
      break;
    case QEvent::KeyRelease:
      // The pointer serves only for comparison, and a later event may reuse the address, so it is
      // forgotten once the key is up.
      m_lastKeyEvent = nullptr;
      break;
    case QEvent::Show:
      if (watched->isWidgetType()) {
        if (Control* control = Control::of(static_cast<QWidget*>(watched))) control->showEvent();
      }
      break;
    case QEvent::WindowActivate:
      if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (Form* form = formOf(widget); form && form->widget() == widget) {
          // Activation runs when the program switches between its windows, not when a message
          // box closes or another program gives the focus back.
          if (m_lastActiveForm != widget) {
            m_lastActiveForm = widget;
            if (form->onActivate) runEventHandler([&] { form->onActivate(); });
          }
        }
      }
      break;
    case QEvent::Close:
      if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (Form* form = formOf(widget); form && form->widget() == widget && form->onUnload) {
          // This runs before the window itself receives the event, so the handler still finds the
          // form open.
          runEventHandler([&] { form->onUnload(); });
        }
      }
      break;
    default:
      break;
  }
  return false;
}

bool EventRouter::routeKeyPress(QWidget* receiver, QKeyEvent* event) {
  // The replacement key sent below comes through this filter too; routing it again would run the
  // handlers twice for one key.
  if (m_injecting) return false;
  // A key a widget ignores travels on to its parents: only its first receiver is routed.
  if (event == m_lastKeyEvent && m_lastKeyReceiver && receiver != m_lastKeyReceiver &&
      receiver->isAncestorOf(m_lastKeyReceiver)) {
    return false;
  }
  m_lastKeyEvent = event;
  m_lastKeyReceiver = receiver;

  QPointer<QWidget> target(receiver);
  Control* control = Control::of(receiver);
  if (control) {
    int keyCode = vbKeyCode(event->key(), event->modifiers());
    if (keyCode != 0) {
      // The handler gets the code by reference: zero swallows the key, and a target deleted
      // meanwhile ends the routing as well.
      runEventHandler([&] { control->keyDownEvent(keyCode, vbShift(event->modifiers())); });
      if (keyCode == 0) return true;
      if (!target) return true;
    }
    // Edit commands go straight to the widget, past both the form's preview and KeyPress.
    if (control->isEditCommand(*event)) return false;
  }

  const int typed = keyAsciiOf(event->key(), event->modifiers(), event->text());
  // A negative value means that the key yields no character, so there is no KeyPress to run.
  if (typed < 0) return false;
  int keyAscii = typed;
  Form* form = formOf(receiver);
  // The form sees the character first, and the control then receives whatever the form made of it.
  if (form && form->KeyPreview() && form->onKeyPress) {
    runEventHandler([&] { form->onKeyPress(keyAscii); });
    if (keyAscii == 0 || !target) return true;
  }
  // The form's handler may have destroyed the control, so the earlier pointer cannot be reused.
  control = Control::of(target);
  if (control) {
    runEventHandler([&] { control->keyPressEvent(keyAscii); });
    if (keyAscii == 0 || !target) return true;
  }
  // An unchanged character travels on as the original event, with all its details intact.
  if (keyAscii == typed) return false;

  // A changed character is typed in place of the original key.
  const KeyStroke stroke = strokeForKeyAscii(keyAscii);
  QKeyEvent replacement(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text);
  // If a handler turns 97 ("a") into 65 ("A"), the widget receives the new key here, and returning
  // true holds back the original.
  m_injecting = true;
  QApplication::sendEvent(target, &replacement);
  m_injecting = false;
  return true;
}

// Climbs from the focused widget to the nearest one with a wrapper, since the focus may sit on an
// inner widget. The climb ends at the window, so a dialog never counts as part of its owner. A
// control that takes no focus gives nullptr.
Control* EventRouter::focusTarget(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    if (Control* control = Control::of(w)) {
      return control->widget()->focusPolicy() != Qt::NoFocus ? control : nullptr;
    }
  }
  return nullptr;
}

// Returns the window's entry, creating it on first use and removing it when the window is
// destroyed. The reference points into the hash and may not outlive another insertion, so
// `moveFocusOnce` copies the value and asks again before writing.
QPointer<QWidget>& EventRouter::activeControlOf(QWidget* window) {
  auto it = m_activeControl.find(window);
  if (it == m_activeControl.end()) {
    connect(window, &QObject::destroyed, this, [this, window] { m_activeControl.remove(window); });
    it = m_activeControl.insert(window, {});
  }
  return it.value();
}

void EventRouter::focusChanged() {
  // Focus moves made by the handlers themselves are taken up when they have returned.
  if (m_inFocusChange) return;
  m_inFocusChange = true;
  // Each round handles one move and repeats while handlers shift the focus further. The limit of
  // 16 stops two handlers that keep sending the focus to each other.
  for (int round = 0; round < 16 && moveFocusOnce(); ++round) {
  }
  m_inFocusChange = false;
}

bool EventRouter::moveFocusOnce() {
  Control* next = focusTarget(QApplication::focusWidget());
  if (!next) return false;  // a message box, another program, or nothing
  QPointer<QWidget> nextWidget = next->widget();
  QPointer<QWidget> window = nextWidget->window();
  QPointer<QWidget> previous = activeControlOf(window);
  // Coming back from a message box to the same control is no move, so no events run.
  if (previous == nextWidget) return false;

  if (Control* prev = Control::of(previous); prev && prev->onValidate) {
    bool cancel = false;
    // The copy keeps the function alive if the handler replaces it or deletes its own control
    // while running.
    auto validate = prev->onValidate;
    runEventHandler([&] { validate(cancel); });
    // Cancel counts only if the old control can still take the focus. When the focus really
    // returns, the active control stays as it was and neither LostFocus nor GotFocus runs;
    // otherwise the move goes on.
    if (cancel && previous && previous->isVisible() && previous->isEnabled()) {
      previous->setFocus(Qt::OtherFocusReason);
      if (QApplication::focusWidget() &&
          focusTarget(QApplication::focusWidget()) == Control::of(previous)) {
        return false;
      }
    }
  }
  if (Control* prev = Control::of(previous); prev && prev->onLostFocus) {
    auto lost = prev->onLostFocus;
    runEventHandler([&] { lost(); });
  }
  // LostFocus may have deleted the new control; another round then looks at where the focus is
  // now.
  if (!nextWidget || !window) return true;
  // Recorded before GotFocus runs, so that a SetFocus inside that handler is seen in the next
  // round as leaving this control.
  activeControlOf(window) = nextWidget;
  if (Control* now = Control::of(nextWidget); now && now->onGotFocus) {
    auto got = now->onGotFocus;
    runEventHandler([&] { got(); });
  }
  return true;
}
