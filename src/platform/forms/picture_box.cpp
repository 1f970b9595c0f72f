#include "platform/forms/picture_box.h"

#include "platform/forms/event_errors.h"
#include "platform/forms/system_colors.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <cstring>

// Shows its picture box's image and reports double-clicks.
class PictureWidget : public QWidget {
 public:
  explicit PictureWidget(PictureBox* owner) : m_owner(owner) {
    // Tells Qt not to erase the background first; the image is kept at the widget's size and
    // covers it all.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    m_owner->endPainting();
    // Cleared on each paint so that the next drawing call can schedule another update; until then
    // changed() asks for only one.
    m_owner->m_dirty = false;
    QPainter painter(this);
    painter.drawImage(0, 0, m_owner->m_image);
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    // applyGeometry may already have made the right image, and making it again would wipe what was
    // drawn since.
    if (size() != m_owner->m_image.size()) m_owner->resizeImage();
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && m_owner->onDblClick) {
      runEventHandler([this] { m_owner->onDblClick(); });
    }
  }

 private:
  PictureBox* m_owner;
};

namespace {
// Nearest pixel, halves upwards. Far-away points are clamped so that the painter's integer
// geometry cannot overflow.
int toPixel(double v) {
  // The cast to int cuts towards zero, so negative values need a correction: -1.7 shifts to -1.2,
  // cuts to -1, which is greater, and gives -2. 2.5 shifts to 3.0 and gives 3.
  const double shifted = std::clamp(v, -1.0e6, 1.0e6) + 0.5;
  const int truncated = int(shifted);
  return truncated > shifted ? truncated - 1 : truncated;
}
}  // namespace

PictureBox::PictureBox() : Control(new PictureWidget(this)) { resizeImage(); }

PictureBox::~PictureBox() { endPainting(); }

void PictureBox::applyGeometry(const QRect& pixels) {
  Control::applyGeometry(pixels);
  // Qt postpones resize events of hidden widgets, so a hidden picture would otherwise keep its old
  // image.
  if (widget()->size() != m_image.size()) resizeImage();
}

void PictureBox::resizeImage() {
  // Dropping the queue first keeps endPainting from drawing lines into an image about to be
  // discarded. The painter must be closed before m_image is replaced under it.
  m_pendingLines.clear();
  endPainting();
  m_image = QImage(widget()->size().expandedTo(QSize(0, 0)), QImage::Format_RGB32);
  m_image.fill(resolveOleColor(BackColor()));
  updateScale();
  changed();
}

void PictureBox::setBackColor(OleColor color) {
  Control::setBackColor(color);
  Cls();
}

void PictureBox::Cls() {
  m_pendingLines.clear();  // covered by the clearing anyway
  endPainting();
  m_image.fill(resolveOleColor(BackColor()));
  // This is user (0, 0), not the top-left corner: with Scale(0, 320, 500, 0) it lies at the bottom
  // left.
  m_currentX = 0;
  m_currentY = 0;
  changed();
}

void PictureBox::Scale(double left, double top, double right, double bottom) {
  // Equal edges would make updateScale divide by zero; the previous scale stays in force.
  if (right == left || bottom == top) return;  // no extent: the runtime refuses it too
  m_left = left;
  m_top = top;
  m_right = right;
  m_bottom = bottom;
  m_scaled = true;
  updateScale();
}

void PictureBox::updateScale() {
  if (!m_scaled) {
    m_pixelsPerUnitX = m_pixelsPerUnitY = 1.0 / 15;  // twips
    return;
  }
  // A factor is negative when its axis runs backwards. With top 320, bottom 0 and 218 rows it is
  // -0.68125, so y = 20 maps to (20 - 320) * -0.68125 = 204.375.
  m_pixelsPerUnitX = m_image.width() / (m_right - m_left);
  m_pixelsPerUnitY = m_image.height() / (m_bottom - m_top);
}

QPointF PictureBox::toPixels(double x, double y) const {
  if (!m_scaled) return {x * m_pixelsPerUnitX, y * m_pixelsPerUnitY};
  return {(x - m_left) * m_pixelsPerUnitX, (y - m_top) * m_pixelsPerUnitY};
}

QPoint PictureBox::pixel(double x, double y) const {
  const QPointF p = toPixels(x, y);
  return {toPixel(p.x()), toPixel(p.y())};
}

void PictureBox::setDrawWidth(int pixels) { m_drawWidth = std::max(1, pixels); }

QPainter& PictureBox::painter() const {
  if (!m_painter) {
    // The image is changed only through the painter of its own picture box.
    m_painter = std::make_unique<QPainter>(const_cast<QImage*>(&m_image));
    // A new QPainter has a default pen and font; -1 matches no real width or generation, so both
    // are set again before use.
    m_penWidth = -1;
    m_painterFontGeneration = -1;
  }
  return *m_painter;
}

void PictureBox::endPainting() const {
  // Flushing comes first because it may itself open the painter.
  flushLines();
  if (m_painter) m_painter.reset();
}

// Uses m_painter directly, so painter() must have been called before.
void PictureBox::setPen(const QColor& color, int width) const {
  if (width == m_penWidth && color == m_penColor) return;
  m_penColor = color;
  m_penWidth = width;
  m_painter->setPen(
      QPen(color, width, Qt::SolidLine, width > 1 ? Qt::RoundCap : Qt::SquareCap, Qt::RoundJoin));
}

void PictureBox::flushLines() const {
  if (m_pendingLines.empty()) return;
  QPainter& p = painter();
  setPen(m_pendingColor, m_pendingWidth);
  p.drawLines(m_pendingLines.data(), int(m_pendingLines.size()));
  m_pendingLines.clear();
}

void PictureBox::changed() {
  if (m_dirty) return;
  m_dirty = true;
  widget()->update();
}

void PictureBox::Line(double x1, double y1, double x2, double y2, OleColor color) {
  m_currentX = x2;
  m_currentY = y2;
  if (m_image.isNull()) return;
  // A batch shares one colour and width; a change of either draws the old batch first, which keeps
  // the drawing order.
  if (m_pendingLines.empty() || color != m_pendingOleColor || m_drawWidth != m_pendingWidth) {
    flushLines();
    m_pendingOleColor = color;
    m_pendingColor = resolveOleColor(color);
    m_pendingWidth = m_drawWidth;
  }
  // Converted to pixels now, so a later Scale does not move lines already queued.
  m_pendingLines.emplace_back(pixel(x1, y1), pixel(x2, y2));
  if (m_pendingLines.size() >= 4096) flushLines();
  changed();
}

void PictureBox::LineTo(double x2, double y2, OleColor color) {
  Line(m_currentX, m_currentY, x2, y2, color);
}

void PictureBox::useFont() const {
  if (m_fontKnown && m_knownFontVersion == fontVersion()) return;
  m_knownFontVersion = fontVersion();
  m_font = Font().toQFont();
  // Crisp text in the exact colour, as the runtime draws into a picture.
  m_font.setStyleStrategy(QFont::NoAntialias);
  const QFontMetrics metrics(m_font, &m_image);
  m_fontAscent = metrics.ascent();
  m_fontHeight = metrics.height();
  m_fontKnown = true;
  // Tells Print that the painter's font and the prepared texts are out of date.
  ++m_fontGeneration;
}

double PictureBox::TextHeight() const {
  useFont();
  return std::abs(m_fontHeight / m_pixelsPerUnitY);
}

void PictureBox::Print(const QString& text) {
  useFont();
  const QPoint at = pixel(m_currentX, m_currentY);
  if (!text.isEmpty() && !m_image.isNull() && at.x() < m_image.width() &&
      at.y() < m_image.height() && at.y() + m_fontHeight > 0) {
    flushLines();  // lines drawn before the text stay under it
    QPainter& p = painter();
    if (m_painterFontGeneration != m_fontGeneration) {
      p.setFont(m_font);
      m_painterFontGeneration = m_fontGeneration;
      // Also runs after the painter was reopened, as its generation is then -1.
      m_texts.clear();
    }
    auto it = m_texts.find(text);
    if (it == m_texts.end()) {
      if (m_texts.size() > 1024) m_texts.clear();
      QStaticText prepared(text);
      prepared.setTextFormat(Qt::PlainText);
      prepared.prepare(QTransform(), m_font);
      it = m_texts.insert(text, prepared);
    }
    setPen(resolveOleColor(ForeColor()), 1);
    p.drawStaticText(at, *it);
    changed();
  }
  m_currentX = m_scaled ? m_left : 0;
  // The signed factor moves the point down the screen: 16 pixels at -0.68125 take y from 300 to
  // about 276.5.
  m_currentY += m_fontHeight / m_pixelsPerUnitY;
}

bool PictureBox::SavePicture(const QString& path) const {
  endPainting();
  return m_image.convertToFormat(QImage::Format_RGB888).save(path, "BMP");
}

const QImage& PictureBox::image() const {
  endPainting();
  // Refers to the live image, which later drawing alters; a copy keeps its pixels, because opening
  // a painter detaches shared data.
  return m_image;
}

void PictureBox::setImage(const QImage& image) {
  m_pendingLines.clear();
  endPainting();
  if (image.size() == m_image.size()) {
    if (image.format() != QImage::Format_RGB32) {
      m_image = image.convertToFormat(QImage::Format_RGB32);
    } else if (m_image.isDetached() && image.bytesPerLine() == m_image.bytesPerLine()) {
      // Into the buffer the picture owns: sharing it would only defer the copy to the next
      // drawing, and add a new buffer for the image and the release of the old one to it.
      std::memcpy(m_image.bits(), image.constBits(), std::size_t(image.sizeInBytes()));
    } else {
      m_image = image;
    }
  } else {
    m_image.fill(resolveOleColor(BackColor()));
    QPainter p(&m_image);
    p.drawImage(0, 0, image);
  }
  changed();
}

void PictureBox::paintImage(const std::function<void(QImage&)>& paint) {
  endPainting();
  if (m_image.isNull()) return;
  paint(m_image);
  changed();
}
