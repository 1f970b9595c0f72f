// PictureBox: a persistent image with a user coordinate system, lines and text.
#pragma once

#include "platform/forms/control.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLine>
#include <QStaticText>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class PictureWidget;

// A picture box that draws into a QImage of its pixel size (the persistent image) and shows it.
// Coordinates of Line, CurrentX/CurrentY and Print are user coordinates set by Scale (twips until
// then). Resizing the box (Move) makes a new image of the new size, cleared to the back colour;
// so does setting the back colour.
class PictureBox : public Control {
 public:
  PictureBox();
  ~PictureBox() override;

  void setAutoRedraw(bool on) { m_autoRedraw = on; }
  bool AutoRedraw() const { return m_autoRedraw; }
  void setBackColor(OleColor color) override;
  void Cls();  // clear to the back colour; the current point goes to (0, 0)
  // Left, top, right, bottom of the user coordinate system.
  void Scale(double left, double top, double right, double bottom);
  void setDrawWidth(int pixels);
  int DrawWidth() const { return m_drawWidth; }

  double CurrentX() const { return m_currentX; }
  double CurrentY() const { return m_currentY; }
  void setCurrentX(double x) { m_currentX = x; }
  void setCurrentY(double y) { m_currentY = y; }

  // A line from (x1, y1) to (x2, y2); its end becomes the current point.
  void Line(double x1, double y1, double x2, double y2, OleColor color);
  // A line from the current point to (x2, y2).
  void LineTo(double x2, double y2, OleColor color);
  // Text in the font and fore colour with its top-left corner at the current point; afterwards
  // the current point is at the start of the next text line. Text that starts right of or below
  // the picture is not drawn (the current point still moves).
  void Print(const QString& text);
  // Height of a text line in the current font, in user units (positive).
  double TextHeight() const;

  // Writes the persistent image as a Windows BMP file (24 bits per pixel); false when the file
  // cannot be written.
  bool SavePicture(const QString& path) const;

  const QImage& image() const;
  // For drawing code that composes cached layers: replaces the persistent image (same size). The
  // pixels are copied into the picture's own image when nothing else shares it, so that drawing
  // on it afterwards neither allocates nor copies the image again.
  void setImage(const QImage& image);
  // For drawing code with painting of its own: paint draws on the persistent image itself (not on
  // a copy of it), after every drawing of the picture's own has been done. Nothing happens for a
  // picture without an image.
  void paintImage(const std::function<void(QImage&)>& paint);
  // Pixel position of a user coordinate.
  QPointF toPixels(double x, double y) const;

  std::function<void()> onDblClick;

  // The widget's size changed: keep the image in step.
  void resizeImage();

 protected:
  void applyGeometry(const QRect& pixels) override;

 private:
  friend class PictureWidget;
  QPoint pixel(double x, double y) const;
  QPainter& painter() const;
  void endPainting() const;
  void setPen(const QColor& color, int width) const;
  void flushLines() const;
  void useFont() const;
  void updateScale();
  void changed();

  QImage m_image;
  bool m_autoRedraw = false;
  int m_drawWidth = 1;
  double m_left = 0, m_top = 0, m_right = 1, m_bottom = 1;
  bool m_scaled = false;
  double m_currentX = 0, m_currentY = 0;

  double m_pixelsPerUnitX = 1.0 / 15, m_pixelsPerUnitY = 1.0 / 15;
  mutable std::unique_ptr<QPainter> m_painter;  // open on m_image between reads of the image
  mutable QColor m_penColor;                    // the pen set on the painter
  mutable int m_penWidth = -1;
  // Lines wait here and go to the painter in one call: drawing them one by one costs far more.
  mutable std::vector<QLine> m_pendingLines;
  QColor m_pendingColor;
  OleColor m_pendingOleColor = 0;
  int m_pendingWidth = 1;
  QHash<QString, QStaticText> m_texts;       // prepared texts of the current font
  mutable int m_painterFontGeneration = -1;  // the font generation set on the painter
  mutable unsigned m_knownFontVersion = 0;
  mutable QFont m_font;
  mutable int m_fontAscent = 0;
  mutable int m_fontHeight = 0;
  mutable bool m_fontKnown = false;
  mutable int m_fontGeneration = 0;
  bool m_dirty = false;
};
