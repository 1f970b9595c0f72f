// Line: a straight line drawn on its container.
#pragma once

#include "platform/forms/control.h"

// A line control between (X1, Y1) and (X2, Y2), in twips within its container. Placing or moving
// it with left, top, width, height draws the line from (left, top) to (left + width, top + height).
class LineControl : public Control {
 public:
  LineControl();
  void setPoints(int x1, int y1, int x2, int y2);
  int X1() const { return m_x1; }
  int Y1() const { return m_y1; }
  int X2() const { return m_x2; }
  int Y2() const { return m_y2; }
  void setBorderColor(OleColor color);
  OleColor BorderColor() const { return m_color; }
  void setBorderWidth(int pixels);
  int BorderWidth() const { return m_width; }

 protected:
  void applyGeometry(const QRect& pixels) override;

 private:
  friend class LineWidget;
  void layoutLine();

  OleColor m_color = OleColors::kBlack;
  int m_width = 1;
  int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
};
