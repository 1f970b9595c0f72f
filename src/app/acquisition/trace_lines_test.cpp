// Tests that the stamped trace lines set exactly the pixels the painter sets.
#include "app/acquisition/trace_lines.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <random>

namespace {

QImage blank(QSize size, QImage::Format format = QImage::Format_RGB32) {
  QImage image(size, format);
  image.fill(Qt::black);
  return image;
}

QImage paintedByThePainter(QImage image, const QList<QLine>& lines, const QColor& color) {
  QPainter painter(&image);
  painter.setPen(tracePen(color));
  for (const QLine& line : lines) painter.drawLine(line);
  return image;
}

TEST(TraceLines, StampsThePaintersPixels) {
  std::mt19937 random(7);
  const QSize sizes[] = {{335, 218}, {593, 373}, {40, 30}};
  for (const QSize& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    // Traces as the graph makes them, with short and long steps, flat runs and lines that run
    // through or beyond the edges.
    std::uniform_int_distribution<int> step(-2, 2);
    std::uniform_int_distribution<int> height(-20, size.height() + 20);
    std::uniform_int_distribution<int> anywhere(-1000, 1000);
    QList<QLine> lines;
    QPoint at(0, size.height() / 2);
    for (int i = 0; i < 3000; ++i) {
      QPoint next(at.x() + step(random), i % 7 == 0 ? at.y() : height(random));
      if (i % 101 == 0) next = QPoint(anywhere(random), anywhere(random));
      if (i % 53 == 0) next = at;  // a line of no length is one pixel
      lines.append(QLine(at, next));
      at = QPoint(std::clamp(next.x(), 0, size.width() - 1), next.y());
    }
    for (int x = 0; x < size.width(); x += 5) lines.append(QLine(x, 0, x + 1, size.height() - 1));

    QImage stamped = blank(size);
    paintTraceLines(stamped, lines, QColor(0, 255, 0));
    EXPECT_TRUE(stamped == paintedByThePainter(blank(size), lines, QColor(0, 255, 0)));
  }
}

TEST(TraceLines, OtherImageFormatsAreLeftToThePainter) {
  const QList<QLine> lines = {QLine(0, 0, 10, 9), QLine(10, 9, 11, 2)};
  QImage stamped = blank({20, 20}, QImage::Format_RGB888);
  paintTraceLines(stamped, lines, Qt::white);
  EXPECT_TRUE(stamped ==
              paintedByThePainter(blank({20, 20}, QImage::Format_RGB888), lines, Qt::white));
  EXPECT_NE(stamped, blank({20, 20}, QImage::Format_RGB888));
}

}  // namespace
