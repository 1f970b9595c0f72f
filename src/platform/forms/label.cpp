#include "platform/forms/label.h"

#include "platform/forms/event_errors.h"

#include <QLabel>
#include <QMouseEvent>

#include <utility>

namespace {

// A QLabel that reports clicks to its control.
class ClickableLabel : public QLabel {
 public:
  explicit ClickableLabel(Label* owner) : m_owner(owner) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    // The release that ends a double-click is no second click.
    if (std::exchange(m_afterDoubleClick, false)) return;
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_owner->onClick) {
      runEventHandler([this] { m_owner->onClick(); });
    }
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QLabel::mouseDoubleClickEvent(event);
    m_afterDoubleClick = true;
    if (event->button() == Qt::LeftButton && m_owner->onDblClick) {
      runEventHandler([this] { m_owner->onDblClick(); });
    }
  }

 private:
  Label* m_owner;
  bool m_afterDoubleClick = false;
};

}  // namespace

Label::Label() : Control(new ClickableLabel(this)) {
  // Plain text and no buddy: "&" is shown as typed. Long captions wrap within the width.
  label()->setTextFormat(Qt::PlainText);
  label()->setWordWrap(true);
  label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QLabel* Label::label() const { return static_cast<QLabel*>(widget()); }

QString Label::Caption() const { return label()->text(); }

void Label::setCaption(const QString& caption) { label()->setText(caption); }

void Label::setAlignment(int alignment) {
  Qt::Alignment horizontal = Qt::AlignLeft;
  if (alignment == 1) horizontal = Qt::AlignRight;
  if (alignment == 2) horizontal = Qt::AlignHCenter;
  label()->setAlignment(horizontal | Qt::AlignTop);
}

void Label::setTransparent(bool transparent) {
  m_fillBackground = !transparent;
  applyColors();
}
