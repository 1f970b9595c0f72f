// The browser and editing views' documents on paper: sizes in points, one page where it fits.
#include "platform/browser/document_paper.h"

#include "base/runtime_error.h"
#include "platform/forms/twips.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <memory>

namespace {

constexpr double kMarginInches = 2 / 2.54;
// A document longer than one page is shrunk onto one only as far as its smallest text keeps this
// size: 6 points from ascent to descent in the faces the reports use. A longer one keeps its size
// and goes on as many pages as it needs.
constexpr double kSmallestTextPoints = 5.5;

// The size in points of the smallest text the document prints on the device; 0 for no text.
double smallestTextPoints(const QTextDocument& document, const QPaintDevice& device) {
  double smallest = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.text().trimmed().isEmpty()) continue;
      const QFont font = fragment.charFormat().font().resolve(document.defaultFont());
      const double points = font.pointSizeF() > 0
                                ? font.pointSizeF()
                                : font.pixelSize() * double(kPointsPerInch) / device.logicalDpiY();
      if (smallest == 0 || points < smallest) smallest = points;
    }
  }
  return smallest;
}

// The scale at which the document, laid out on pages of body's size divided by it, fills one page;
// 1 when it fits at its size or may not shrink far enough.
double onePageScale(QTextDocument& document, const QSizeF& body, const QPaintDevice& device) {
  document.setPageSize(body);
  if (document.pageCount() <= 1) return 1;
  const double smallest = smallestTextPoints(document, device);
  const double least = smallest > 0 ? kSmallestTextPoints / smallest : 1;
  // On one endless page the document's height says how far it must shrink; on the wider page that
  // gives it, it is no taller.
  document.setTextWidth(body.width());
  for (double scale = std::min(1.0, body.height() / document.size().height()); scale >= least;
       scale *= 0.99) {
    document.setPageSize(body / scale);
    if (document.pageCount() <= 1) return scale;
  }
  document.setPageSize(body);
  return 1;
}

}  // namespace

QFont documentFont(const QFont& viewFont) {
  QFont font = viewFont;
  if (viewFont.pixelSize() > 0)
    font.setPointSizeF(double(viewFont.pixelSize()) * kPointsPerInch / kPixelsPerInch);
  return font;
}

void printDocument(const QTextDocument& document, QPrinter& printer) {
  const std::unique_ptr<QTextDocument> copy(document.clone());
  QAbstractTextDocumentLayout* layout = copy->documentLayout();
  layout->setPaintDevice(&printer);
  // The margins are kept by the painter, so the layout's page is the part of the paper inside them.
  QTextFrameFormat frame = copy->rootFrame()->frameFormat();
  frame.setMargin(0);
  copy->rootFrame()->setFrameFormat(frame);
  const QSizeF margin(kMarginInches * printer.logicalDpiX(), kMarginInches * printer.logicalDpiY());
  const QSizeF paper(printer.width(), printer.height());
  const QSizeF body(paper.width() - 2 * margin.width(), paper.height() - 2 * margin.height());
  const double scale = onePageScale(*copy, body, printer);
  const QSizeF page = body / scale;

  // The range of pages chosen in the print dialog; none is every page.
  int fromPage = printer.fromPage();
  int toPage = printer.toPage();
  if (fromPage == 0 && toPage == 0) toPage = copy->pageCount();
  fromPage = std::max(1, fromPage);
  toPage = std::min(copy->pageCount(), toPage);
  if (toPage < fromPage) return;

  QPainter painter(&printer);
  if (!painter.isActive()) {
    const QString where = printer.outputFileName().isEmpty()
                              ? printer.printerName()
                              : QDir::toNativeSeparators(printer.outputFileName());
    throw RuntimeError(
        RuntimeErrors::kDeviceUnavailable,
        QStringLiteral("The report could not be printed: %1 could not be opened").arg(where));
  }
  // Pictures (the A-scan) go to paper pixel for pixel, not blurred by a lossy compression.
  painter.setRenderHint(QPainter::LosslessImageRendering);
  const QFont numberFont(copy->defaultFont(), &printer);
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, Qt::black);
  for (int number = fromPage; number <= toPage; ++number) {
    if (number > fromPage && !printer.newPage()) return;
    const double top = (number - 1) * page.height();
    painter.save();
    painter.translate(margin.width(), margin.height());
    painter.scale(scale, scale);
    painter.translate(0, -top);
    // Only this page's part of the document, but all its width, as Qt prints.
    context.clip = QRectF(-margin.width() / scale, top, paper.width() / scale, page.height());
    painter.setClipRect(context.clip);
    layout->draw(&painter, context);
    painter.restore();
    // The page number at the foot, right-aligned with the text.
    painter.setFont(numberFont);
    const QString text = QString::number(number);
    painter.drawText(
        QPointF(paper.width() - margin.width() - painter.fontMetrics().horizontalAdvance(text),
                paper.height() - margin.height() + painter.fontMetrics().ascent() +
                    5.0 * printer.logicalDpiY() / kPointsPerInch),
        text);
  }
}
