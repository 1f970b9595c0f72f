#include "platform/forms/frame.h"

#include <qdrawutil.h>
#include <QGroupBox>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int kCaptionLeftPx = 6;

// Drawn as the original draws its frames: an etched border through the middle of the caption, so
// that controls placed just below the caption lie inside the border rather than across it.
class FrameBox : public QGroupBox {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QString caption = title();
    const QFontMetrics metrics(font());
    qDrawShadeRect(&painter, rect().adjusted(0, caption.isEmpty() ? 0 : metrics.height() / 2, 0, 0),
                   palette(), true, 1, 0);
    if (caption.isEmpty()) return;

    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic;
    const QRect text =
        metrics.boundingRect(QRect(kCaptionLeftPx, 0, width(), height()), flags, caption)
            .adjusted(-2, 0, 2, 0);
    painter.fillRect(text, palette().color(backgroundRole()));
    style()->drawItemText(&painter, text, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), caption, foregroundRole());
  }
};

}  // namespace

Frame::Frame() : Control(new FrameBox) {}

QString Frame::Caption() const { return static_cast<QGroupBox*>(widget())->title(); }

void Frame::setCaption(const QString& caption) {
  static_cast<QGroupBox*>(widget())->setTitle(caption);
}
