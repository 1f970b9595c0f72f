// One-pixel trace lines stamped from patterns learned from the painter.
#include "app/acquisition/trace_lines.h"

#include <QPainter>
#include <QPen>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kMaxDx = 8;
constexpr int kMaxDy = 2048;

// The pixels the painter sets for a line from (0, 0) to (dx, dy), relative to its start. The
// painter's lines between whole pixels do not depend on where they start, so one pattern serves
// every line of that offset.
class LinePatterns {
 public:
  struct Pattern {
    std::vector<QPoint> pixels;
    QRect bounds;  // of the pixels, relative to the start
  };

  const Pattern& pattern(int dx, int dy) {
    Entry& entry = m_entries[std::size_t(dx + kMaxDx) * std::size_t(2 * kMaxDy + 1) +
                             std::size_t(dy + kMaxDy)];
    if (!entry.learned) {
      entry.pattern = learn(dx, dy);
      entry.learned = true;
    }
    return entry.pattern;
  }

 private:
  struct Entry {
    bool learned = false;
    Pattern pattern;
  };

  static Pattern learn(int dx, int dy) {
    const int margin = 2;
    const QPoint start(std::abs(dx) + margin, std::abs(dy) + margin);
    QImage scratch(2 * start.x() + 1, 2 * start.y() + 1, QImage::Format_RGB32);
    scratch.fill(Qt::black);
    {
      QPainter painter(&scratch);
      painter.setPen(tracePen(Qt::white));
      painter.drawLine(start, start + QPoint(dx, dy));
    }
    Pattern learned;
    for (int y = 0; y < scratch.height(); ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
      for (int x = 0; x < scratch.width(); ++x) {
        if (row[x] == 0xFF000000u) continue;
        const QPoint offset = QPoint(x, y) - start;
        learned.pixels.push_back(offset);
        learned.bounds |= QRect(offset, QSize(1, 1));
      }
    }
    return learned;
  }

  std::vector<Entry> m_entries =
      std::vector<Entry>(std::size_t((2 * kMaxDx + 1) * (2 * kMaxDy + 1)));
};

LinePatterns& patterns() {
  static LinePatterns cache;
  return cache;
}

bool withinPatterns(const QLine& line) {
  return std::abs(line.dx()) <= kMaxDx && std::abs(line.dy()) <= kMaxDy;
}

}  // namespace

QPen tracePen(const QColor& color) {
  return QPen(color, 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin);
}

void paintTraceLines(QImage& image, const QList<QLine>& lines, const QColor& color) {
  if (image.isNull() || lines.isEmpty()) return;
  QList<QLine> painted;
  if (image.format() != QImage::Format_RGB32) {
    painted = lines;
  } else {
    const QRgb pixel = color.rgb();
    QRgb* bits = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    const QRect inside = image.rect();
    for (const QLine& line : lines) {
      // Near the edges the painter clips; such lines are left to it.
      if (!withinPatterns(line) || !inside.contains(line.p1()) || !inside.contains(line.p2())) {
        painted.append(line);
        continue;
      }
      const auto& pattern = patterns().pattern(line.dx(), line.dy());
      if (!inside.contains(pattern.bounds.translated(line.p1()))) {
        painted.append(line);
        continue;
      }
      QRgb* origin = bits + line.y1() * stride + line.x1();
      for (const QPoint& offset : pattern.pixels) origin[offset.y() * stride + offset.x()] = pixel;
    }
  }
  if (painted.isEmpty()) return;
  QPainter painter(&image);
  painter.setPen(tracePen(color));
  painter.drawLines(painted);
}
