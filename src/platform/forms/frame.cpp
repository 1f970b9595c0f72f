#include "platform/forms/frame.h"

#include <QGroupBox>

Frame::Frame() : Control(new QGroupBox) {}

QString Frame::Caption() const { return static_cast<QGroupBox*>(widget())->title(); }

void Frame::setCaption(const QString& caption) {
  static_cast<QGroupBox*>(widget())->setTitle(caption);
}
