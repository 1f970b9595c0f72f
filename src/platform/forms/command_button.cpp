#include "platform/forms/command_button.h"

#include "platform/forms/event_errors.h"

#include <QPushButton>

CommandButton::CommandButton() : Control(new QPushButton) {
  // Enter presses the focused button, as Space does.
  button()->setAutoDefault(true);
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

void CommandButton::setBackColor(OleColor color) { Control::setBackColor(color); }
