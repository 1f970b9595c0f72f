#include "platform/forms/command_button.h"

#include "platform/forms/event_errors.h"
#include "platform/forms/system_colors.h"
#include "platform/forms/wrapped_caption.h"

#include <QPushButton>

CommandButton::CommandButton() : Control(new QPushButton) {
  // Enter presses the focused button, as Space does.
  button()->setAutoDefault(true);
  wrapButtonCaption(button());
  QObject::connect(button(), &QPushButton::clicked, widget(), [this] {
    if (onClick) runEventHandler([this] { onClick(); });
  });
}

QPushButton* CommandButton::button() const { return static_cast<QPushButton*>(widget()); }

QString CommandButton::Caption() const { return button()->text(); }

void CommandButton::setCaption(const QString& caption) { button()->setText(caption); }

void CommandButton::click() {
  if (onClick) onClick();
}

void CommandButton::setBackColor(OleColor color) {
  Control::setBackColor(color);
  if (isSystemColor(color)) {
    button()->setStyleSheet(QString());
    return;
  }
  // A coloured button is drawn flat in its colour with a raised border, as the runtime's
  // graphical buttons are; the style's own button look would wash the colour out.
  const QString c = resolveOleColor(color).name();
  button()->setStyleSheet(
      QStringLiteral("QPushButton { background-color: %1; border: 2px outset %1;"
                     " padding: 1px; }"
                     "QPushButton:pressed { border-style: inset; }"
                     "QPushButton:focus { border-color: %2; }")
          .arg(c, resolveOleColor(color).darker(150).name()));
}
