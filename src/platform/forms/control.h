// The common base of all controls: geometry in twips, visibility, enabled state, fonts, colours.
#pragma once

#include "base/ole_color.h"
#include "base/runtime_error.h"
#include "platform/forms/font_attributes.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class EventRouter;

// A control of the forms runtime wrapped around its Qt widget; the widget holds all state.
//
// Controls are members of their window and created without a parent; `place` puts a control into
// its container (a form, frame or picture box) at a place given in twips. The wrapper deletes its
// widget unless Qt already did so with the widget's parent.
class Control {
 public:
  explicit Control(QWidget* widget);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  QWidget* widget() const { return m_widget; }
  // The widget that holds this control's children (a frame's or picture's inner area).
  virtual QWidget* container() const { return m_widget; }
  // The control that wraps a widget (nullptr for widgets of no control).
  static Control* of(const QWidget* widget);

  void place(Control& parent, int left, int top, int width, int height);
  void Move(int left, int top, int width, int height);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;

  bool Visible() const;  // the control's own visibility setting, whether or not its parent shows
  void setVisible(bool visible);
  bool Enabled() const;  // the control's own setting, whether or not its container is enabled
  void setEnabled(bool enabled);
  QString ToolTipText() const;
  void setToolTipText(const QString& text);

  FontAttributes Font() const { return m_font; }
  void setFont(const FontAttributes& font);
  OleColor ForeColor() const { return m_foreColor; }
  virtual void setForeColor(OleColor color);
  OleColor BackColor() const { return m_backColor; }
  virtual void setBackColor(OleColor color);

  void ZOrder();  // bring to front among its siblings
  // Raises RuntimeError 5 when the control is hidden or disabled, as the runtime does.
  void SetFocus();
  bool hasFocus() const;

  // Focus events, fired when the focus moves by the operator or by code.
  std::function<void()> onGotFocus;
  std::function<void()> onLostFocus;
  // Fired before the focus leaves for another control; setting Cancel keeps the focus here.
  std::function<void(bool& Cancel)> onValidate;

 protected:
  void applyColors();
  // Sets the widget's pixel geometry; controls whose content follows their size extend it.
  virtual void applyGeometry(const QRect& pixels);
  // Counts font changes, so that drawing code can tell cheaply whether the font changed.
  unsigned fontVersion() const { return m_fontVersion; }
  // The geometry in twips as last placed or moved.
  const QRect& twipsGeometry() const { return m_twips; }
  // Key events of the control's own widget, after the form's key preview. Setting KeyCode or
  // KeyAscii to 0 swallows the key; a changed KeyAscii is typed instead.
  virtual void keyDownEvent(int& KeyCode, int Shift) {
    (void)KeyCode;
    (void)Shift;
  }
  virtual void keyPressEvent(int& KeyAscii) { (void)KeyAscii; }
  // The widget is about to be shown (on its own or with its window).
  virtual void showEvent() {}

  bool m_fillBackground = true;  // a set back colour paints the whole control
  bool m_topLevel = false;       // a window of its own (a form)

 private:
  friend class EventRouter;

  QPointer<QWidget> m_widget;
  FontAttributes m_font;
  unsigned m_fontVersion = 0;
  OleColor m_foreColor = OleColors::kBlack;
  OleColor m_backColor = 0x8000000F;  // system button face until set
  bool m_foreColorSet = false;
  bool m_backColorSet = false;
  bool m_visible = true;
  QRect m_twips;  // geometry as last set, so that reading it back gives the same twips
};
