// Label: a caption shown on its container.
#pragma once

#include "platform/forms/control.h"

class QLabel;

// Static text; a click and a double-click can be handled. "&" in a caption is shown as typed.
class Label : public Control {
 public:
  Label();
  QString Caption() const;
  void setCaption(const QString& caption);
  // 0 left, 1 right, 2 centre, as the runtime numbers them.
  void setAlignment(int alignment);
  void setTransparent(bool transparent);  // BackStyle 0: the container shows through
  bool Transparent() const { return !m_fillBackground; }

  std::function<void()> onClick;
  std::function<void()> onDblClick;

 private:
  QLabel* label() const;
};
