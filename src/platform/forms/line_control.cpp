/*
 * Draws a straight line as a small widget laid over the line's bounding box. The end points are
 * kept in twips; setPoints and applyGeometry both store them and hand over to layoutLine, which
 * places the widget, and painting reads them back from the control.
 */
#include "platform/forms/line_control.h"

#include "platform/forms/system_colors.h"
#include "platform/forms/twips.h"

#include <QPainter>
#include <QWidget>

// Paints its control's line; the widget covers just the line's bounding box.
class LineWidget : public QWidget {
 public:
  explicit LineWidget(LineControl* owner) : m_owner(owner) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // The same half width is worked out again in layoutLine, so a change to the margin has to be
    // made in both places.
    const int half = m_owner->m_width / 2;
    const QPoint origin(
        std::min(twipsToPixels(m_owner->m_x1), twipsToPixels(m_owner->m_x2)) - half,
        std::min(twipsToPixels(m_owner->m_y1), twipsToPixels(m_owner->m_y2)) - half);
    QPainter painter(this);
    painter.setPen(QPen(resolveOleColor(m_owner->m_color), m_owner->m_width));
    painter.drawLine(QPoint(twipsToPixels(m_owner->m_x1), twipsToPixels(m_owner->m_y1)) - origin,
                     QPoint(twipsToPixels(m_owner->m_x2), twipsToPixels(m_owner->m_y2)) - origin);
  }

 private:
  LineControl* m_owner;
};

LineControl::LineControl() : Control(new LineWidget(this)) {}

void LineControl::setPoints(int x1, int y1, int x2, int y2) {
  m_x1 = x1;
  m_y1 = y1;
  m_x2 = x2;
  m_y2 = y2;
  layoutLine();
}

void LineControl::applyGeometry(const QRect& pixels) {
  // Left, top, width, height in twips are turned back into the two end points.
  Q_UNUSED(pixels);
  const QRect& twips = twipsGeometry();
  m_x1 = twips.x();
  m_y1 = twips.y();
  m_x2 = twips.x() + twips.width();
  m_y2 = twips.y() + twips.height();
  layoutLine();
}

void LineControl::layoutLine() {
  const int half = m_width / 2;
  // A pen 3 pixels wide adds 1 pixel on all four sides, one 2 wide adds 1 at the left and top
  // only.
  const QRect box = QRect(QPoint(twipsToPixels(m_x1), twipsToPixels(m_y1)),
                          QPoint(twipsToPixels(m_x2), twipsToPixels(m_y2)))
                        .normalized()
                        .adjusted(-half, -half, m_width - half - 1, m_width - half - 1);
  widget()->setGeometry(box);
  widget()->update();
}

void LineControl::setBorderColor(OleColor color) {
  m_color = color;
  widget()->update();
}

void LineControl::setBorderWidth(int pixels) {
  // A width of 0 would shrink the box by a pixel and leave a horizontal line no height.
  m_width = std::max(1, pixels);
  layoutLine();
}
