// Image: a picture stretched over its place.
#pragma once

#include "platform/forms/control.h"

#include <QByteArray>
#include <QPixmap>

class QLabel;

// A picture from a PNG or SVG file. Stretched, it fills the control's place; otherwise the control
// takes the picture's own size, as the runtime's image control does.
class Image : public Control {
 public:
  Image();
  // Loads a PNG or SVG file; false when it cannot be read.
  bool setPicture(const QString& path);
  bool hasPicture() const;
  void setStretch(bool stretch);
  bool Stretch() const { return m_stretch; }

 protected:
  void applyGeometry(const QRect& pixels) override;

 private:
  QLabel* label() const;
  void show();

  QPixmap m_bitmap;  // a PNG (or other bitmap) picture
  QByteArray m_svg;  // an SVG picture, drawn at the control's size
  bool m_stretch = false;
};
