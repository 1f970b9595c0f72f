// Form: a top-level window with key preview, load, activation and unload events.
#pragma once

#include "platform/forms/control.h"

// A window. With KeyPreview on, onKeyPress sees every typed character before the focused control
// (and may refuse it with 0). Closing the window fires onUnload.
class Form : public Control {
 public:
  Form();
  QString Caption() const;
  void setCaption(const QString& caption);
  void setKeyPreview(bool on) { m_keyPreview = on; }
  bool KeyPreview() const { return m_keyPreview; }
  void Show();

  std::function<void(int& KeyAscii)> onKeyPress;
  std::function<void()> onActivate;
  std::function<void()> onUnload;

 private:
  bool m_keyPreview = false;
};
