// CommandButton: a push button whose caption carries its access key.
#pragma once

#include "platform/forms/control.h"

class QPushButton;

// A button. "&" in the caption marks the access key (Alt and the letter press it); Enter and
// Space press the focused button. `click()` runs the Click event from code as the operator's press
// does; an error of the handler reaches the caller.
class CommandButton : public Control {
 public:
  CommandButton();
  QString Caption() const;
  void setCaption(const QString& caption);
  void click();
  void setBackColor(OleColor color) override;  // graphical style: the colour shows

  std::function<void()> onClick;

 private:
  QPushButton* button() const;
};
