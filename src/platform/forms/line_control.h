// Line: a straight line drawn on its container.
#pragma once

#include "platform/forms/control.h"

// A line control between (X1, Y1) and (X2, Y2), in twips within its container.
class LineControl : public Control {
 public:
  LineControl();
  void setPoints(int x1, int y1, int x2, int y2);
  void setBorderColor(OleColor color);
  OleColor BorderColor() const { return m_color; }

 private:
  OleColor m_color = OleColors::kBlack;
};
