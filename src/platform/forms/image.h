// Image: a picture stretched over its place.
#pragma once

#include "platform/forms/control.h"

class Image : public Control {
 public:
  Image();
  // Loads a PNG or SVG file; false when it cannot be read.
  bool setPicture(const QString& path);
  bool hasPicture() const;
  void setStretch(bool stretch);
};
