// Fast painting of the graph trace: one-pixel lines with exactly the painter's pixels.
#pragma once

#include <QColor>
#include <QImage>
#include <QLine>
#include <QList>
#include <QPen>

// Paints solid lines of one pixel with the pen the picture boxes draw with (width 1, square
// caps), end points included. A line that lies inside the image is stamped from the pixels the
// painter sets for its offset, learned from the painter once per offset; any other line, and any
// image that is not 32-bit RGB, goes through the painter itself.
void paintTraceLines(QImage& image, const QList<QLine>& lines, const QColor& color);

// The pen of such a line.
QPen tracePen(const QColor& color);
