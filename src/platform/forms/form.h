// Form: a top-level window with key preview, load, activation and unload events.
#pragma once

#include "platform/forms/control.h"

// A window. With KeyPreview on, onKeyPress sees every typed character before the focused control
// (and may refuse it with 0). Closing the window fires onUnload. onActivate fires when the window
// becomes the program's active window (first shown, or back from another window of the program;
// not when a message box closes). Geometry is that of the window's inner area.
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

 protected:
  void keyPressEvent(int& KeyAscii) override;

 private:
  bool m_keyPreview = false;
};
