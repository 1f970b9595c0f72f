// CommandButton: a push button whose caption carries its access key.
#pragma once

#include "platform/forms/control.h"

class QPushButton;

// A button. "&" in the caption marks the access key (Alt and the letter press it). `click()`
// presses it from code exactly as the operator does.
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
