// Button captions that wrap: the button's own painting, with the caption laid out in lines.
#include "platform/forms/wrapped_caption.h"

#include <QEvent>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// Paints a push button whose caption is too wide as a bevel with the wrapped caption on it.
class WrappedCaptionPainter : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returning false lets the button paint itself; returning true means the painting here has
  // replaced it. The cast relies on the filter being installed on push buttons only.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* button = static_cast<QPushButton*>(watched);
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = QStyleOptionButton::None;
    if (button->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    option.state |= button->isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // The ampersand marks the shortcut letter and takes no room on screen: "&Save" is measured as
    // "Save".
    QString plain = button->text();
    plain.remove(QLatin1Char('&'));
    if (button->fontMetrics().horizontalAdvance(plain) <= contents.width()) return false;

    QStylePainter painter(button);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    // Where the style hides shortcut underlines, the marker must still be swallowed, so the hiding
    // flag is added to the mnemonic flag.
    if (!button->style()->styleHint(QStyle::SH_UnderlineShortcut, &option, button))
      flags |= Qt::TextHideMnemonic;
    painter.drawItemText(contents, flags, option.palette, button->isEnabled(), button->text(),
                         QPalette::ButtonText);
    // The bevel brings neither caption nor focus frame, so the frame is drawn here as well.
    if (button->hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(button);
      focus.rect = button->style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, button);
      painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
    return true;
  }
};

}  // namespace

void wrapButtonCaption(QPushButton* button) {
  // The button is the filter's parent, so the filter is deleted along with it.
  button->installEventFilter(new WrappedCaptionPainter(button));
}
