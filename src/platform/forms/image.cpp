/*
 * Shows a picture in a QLabel, holding either SVG source or a decoded bitmap and clearing one when
 * the other is loaded. Loading and stretch changes both end in show(), which draws the SVG afresh.
 */
#include "platform/forms/image.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

Image::Image() : Control(new QLabel) {
  label()->setAttribute(Qt::WA_TransparentForMouseEvents);
  label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QLabel* Image::label() const { return static_cast<QLabel*>(widget()); }

// The members change only after the data has proved readable, so a failed load leaves the previous
// picture in place.
bool Image::setPicture(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = file.readAll();
  if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ||
      data.left(256).contains("<svg")) {
    QSvgRenderer renderer(data);
    if (!renderer.isValid()) return false;
    m_svg = data;
    m_bitmap = QPixmap();
  } else {
    QPixmap pixmap;
    if (!pixmap.loadFromData(data)) return false;
    m_bitmap = pixmap;
    m_svg.clear();
  }
  show();
  return true;
}

bool Image::hasPicture() const { return !m_bitmap.isNull() || !m_svg.isEmpty(); }

void Image::setStretch(bool stretch) {
  m_stretch = stretch;
  show();
}

void Image::applyGeometry(const QRect& pixels) {
  Control::applyGeometry(pixels);
  // Only a stretched SVG must be drawn again at the new size; the label scales a bitmap itself.
  if (!m_svg.isEmpty() && m_stretch) show();
}

void Image::show() {
  if (!hasPicture()) {
    label()->clear();
    return;
  }
  label()->setScaledContents(m_stretch);
  if (!m_svg.isEmpty()) {
    QSvgRenderer renderer(m_svg);
    QSize size = m_stretch ? widget()->size() : renderer.defaultSize();
    // Qt cannot paint on an empty pixmap.
    if (size.isEmpty()) size = QSize(1, 1);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    label()->setPixmap(pixmap);
    if (!m_stretch) widget()->resize(size);
    return;
  }
  label()->setPixmap(m_bitmap);
  if (!m_stretch) widget()->resize(m_bitmap.size());
}
