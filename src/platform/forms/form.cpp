#include "platform/forms/form.h"

#include <QGuiApplication>
#include <QWidget>

Form::Form() : Control(new QWidget) { m_topLevel = true; }

QString Form::Caption() const { return widget()->windowTitle(); }

void Form::setCaption(const QString& caption) { widget()->setWindowTitle(caption); }

void Form::Show() {
  widget()->show();
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) widget()->raise();
  widget()->activateWindow();
}

void Form::keyPressEvent(int& KeyAscii) {
  // Keys typed on the window itself; with key preview the form has seen them already.
  if (!m_keyPreview && onKeyPress) onKeyPress(KeyAscii);
}
