// The sound velocities written into the velocity fields for each eye type.
#pragma once

#include <QString>

// The three velocity texts (vitreous, lens, average, m/s) of one eye type and whether the
// operator types them ("Manual"). An eye type that is not in the table gives empty texts.
struct EyeVelocities {
  QString vitreous;
  QString lens;
  QString average;
  bool typedByOperator = false;
};

// Looks up the eye type text, trimmed and compared case-sensitively.
EyeVelocities eyeVelocities(const QString& eyeType);
