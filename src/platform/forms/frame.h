// Frame: a captioned container of controls.
#pragma once

#include "platform/forms/control.h"

// A group box; children are placed relative to its outer top-left corner, as on the original.
class Frame : public Control {
 public:
  Frame();
  QString Caption() const;
  void setCaption(const QString& caption);
};
