// The common base of all controls: geometry in twips, visibility, enabled state, fonts, colours.
#pragma once

#include "platform/forms/font_spec.h"
#include "platform/forms/ole_color.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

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

  void place(Control& parent, int left, int top, int width, int height);
  void Move(int left, int top, int width, int height);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;

  bool Visible() const;  // the control's own visibility setting, whether or not its parent shows
  void setVisible(bool visible);
  bool Enabled() const;
  void setEnabled(bool enabled);
  QString ToolTipText() const;
  void setToolTipText(const QString& text);

  FontSpec Font() const { return m_font; }
  void setFont(const FontSpec& font);
  OleColor ForeColor() const { return m_foreColor; }
  virtual void setForeColor(OleColor color);
  OleColor BackColor() const { return m_backColor; }
  virtual void setBackColor(OleColor color);

  void ZOrder();  // bring to front among its siblings
  void SetFocus();
  bool hasFocus() const;

  // Focus events, fired when the focus moves by the operator or by code.
  std::function<void()> onGotFocus;
  std::function<void()> onLostFocus;
  // Fired before the focus leaves for another control; setting Cancel keeps the focus here.
  std::function<void(bool& Cancel)> onValidate;

 protected:
  void applyColors();

 private:
  QPointer<QWidget> m_widget;
  FontSpec m_font;
  OleColor m_foreColor = OleColors::kBlack;
  OleColor m_backColor = 0x8000000F;  // system button face until set
  bool m_visible = true;
};
