/*
 * Wraps a Qt widget for the forms runtime, translating twips, OLE colours and font attributes into
 * Qt's pixels, palette and QFont. The constructor stores the wrapper's address in a dynamic
 * property of the widget, which is how `of` gets from a widget back to its control. Sizes flow
 * through `Move` into the virtual `applyGeometry`, and the getters weigh the remembered twips
 * against the live pixels. The colour setters record their value and leave the palette to
 * `applyColors`.
 */
#include "platform/forms/control.h"

#include "base/runtime_error.h"
#include "platform/forms/event_router.h"
#include "platform/forms/system_colors.h"
#include "platform/forms/twips.h"

#include <QApplication>
#include <QPalette>
#include <QVariant>

namespace {
constexpr char kControlProperty[] = "vt_control";
}

Control::Control(QWidget* widget) : m_widget(widget) {
  // The first control brings the router to life, so the QApplication must exist before any control
  // is made.
  EventRouter::instance();
  m_widget->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(this)));
  m_widget->setFont(m_font.toQFont());
}

Control::~Control() {
  // The pointer is null when Qt has already deleted the widget with its parent. The property is
  // cleared first, so that events sent during the deletion no longer find this half-destroyed
  // wrapper.
  if (m_widget) {
    m_widget->setProperty(kControlProperty, QVariant());
    delete m_widget.data();
  }
}

Control* Control::of(const QWidget* widget) {
  if (!widget) return nullptr;
  const QVariant v = widget->property(kControlProperty);
  return v.isValid() ? static_cast<Control*>(v.value<void*>()) : nullptr;
}

void Control::place(Control& parent, int left, int top, int width, int height) {
  m_widget->setParent(parent.container());
  Move(left, top, width, height);
  m_widget->setVisible(m_visible);  // a new parent hides the widget
}

void Control::Move(int left, int top, int width, int height) {
  m_twips = QRect(left, top, width, height);
  applyGeometry(QRect(twipsToPixels(left), twipsToPixels(top), std::max(0, twipsToPixels(width)),
                      std::max(0, twipsToPixels(height))));
}

void Control::applyGeometry(const QRect& pixels) { m_widget->setGeometry(pixels); }

int Control::Left() const {
  // For a window, x() counts the window frame and geometry() does not.
  const int px = m_topLevel ? m_widget->x() : m_widget->geometry().x();
  // The stored twips are returned while they still round to the current pixels. 8900 twips make
  // 593 pixels, which would convert back to 8895; once the widget is moved by other means, the
  // pixels decide.
  return twipsToPixels(m_twips.x()) == px ? m_twips.x() : pixelsToTwips(px);
}

int Control::Top() const {
  const int px = m_topLevel ? m_widget->y() : m_widget->geometry().y();
  return twipsToPixels(m_twips.y()) == px ? m_twips.y() : pixelsToTwips(px);
}

int Control::Width() const {
  const int px = m_widget->width();
  return twipsToPixels(m_twips.width()) == px ? m_twips.width() : pixelsToTwips(px);
}

int Control::Height() const {
  const int px = m_widget->height();
  return twipsToPixels(m_twips.height()) == px ? m_twips.height() : pixelsToTwips(px);
}

// A form answers whether it is really on screen, any other control only what was last set.
bool Control::Visible() const { return m_topLevel ? m_widget->isVisible() : m_visible; }

void Control::setVisible(bool visible) {
  m_visible = visible;
  // A control not yet placed is a parentless widget: showing it would open a window.
  if (m_topLevel || m_widget->parentWidget()) m_widget->setVisible(visible);
}

// Qt sets this attribute for an explicit disable of the widget itself, not for one inherited from
// its container.
bool Control::Enabled() const { return !m_widget->testAttribute(Qt::WA_ForceDisabled); }

void Control::setEnabled(bool enabled) { m_widget->setEnabled(enabled); }

QString Control::ToolTipText() const { return m_widget->toolTip(); }

void Control::setToolTipText(const QString& text) { m_widget->setToolTip(text); }

void Control::setFont(const FontAttributes& font) {
  // An equal font must not raise the version, or drawing code would take it for a change.
  if (font == m_font) return;
  m_font = font;
  ++m_fontVersion;
  m_widget->setFont(font.toQFont());
}

void Control::setForeColor(OleColor color) {
  m_foreColor = color;
  m_foreColorSet = true;
  applyColors();
}

void Control::setBackColor(OleColor color) {
  m_backColor = color;
  m_backColorSet = true;
  applyColors();
}

void Control::applyColors() {
  QPalette palette = m_widget->palette();
  if (m_foreColorSet) {
    const QColor fore = resolveOleColor(m_foreColor);
    // The Disabled group is left alone, so a disabled control keeps its greyed text.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
      palette.setColor(QPalette::Active, role, fore);
      palette.setColor(QPalette::Inactive, role, fore);
    }
  }
  if (m_backColorSet) {
    const QColor back = resolveOleColor(m_backColor);
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
      palette.setColor(QPalette::All, role, back);
    }
  }
  m_widget->setPalette(palette);
  m_widget->setAutoFillBackground(m_backColorSet && m_fillBackground);
}

void Control::ZOrder() { m_widget->raise(); }

void Control::SetFocus() {
  // Hidden (itself, or inside a shown window) or disabled (itself or its container).
  const bool windowShown = m_widget->window()->isVisible();
  // In a hidden window every child reports isVisible() as false, so there only the control's own
  // setting counts and focus can be chosen before the window shows.
  if (!m_visible || (windowShown && !m_widget->isVisible()) || !m_widget->isEnabled()) {
    throw RuntimeError(RuntimeErrors::kInvalidProcedureCall, "Invalid procedure call or argument");
  }
  m_widget->setFocus(Qt::OtherFocusReason);
}

bool Control::hasFocus() const {
  if (m_widget->hasFocus()) return true;
  const QWidget* focus = QApplication::focusWidget();
  // Focus on an inner widget counts as focus on the control.
  return focus && m_widget->isAncestorOf(focus);
}
