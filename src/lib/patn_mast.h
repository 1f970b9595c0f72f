// PatnMast: the master record of one patient, a passive holder of 106 properties.
#pragma once

#include <QString>

#include <QtGlobal>

#include "lib/ole_date.h"

// One patient's master data. Each property has a read accessor name() and a write accessor
// name(vNewValue) that store and return values unchanged; the list of properties is
// lib/patn_mast_properties.def. A failing accessor raises error 9999 through RaiseError.
class PatnMast {
 public:
  // Takes the next debug identifier and sets every property to its start value, in order,
  // through its write accessor.
  PatnMast();
  PatnMast(const PatnMast&) = delete;
  PatnMast& operator=(const PatnMast&) = delete;

#define PATN_MAST_PROPERTY(Type, Name, Start) \
  Type Name() const;                          \
  void Name(Type vNewValue);
#include "lib/patn_mast_properties.def"
#undef PATN_MAST_PROPERTY

  qint32 ClassDebugID() const { return m_ClassDebugID; }

 private:
  qint32 m_ClassDebugID;
#define PATN_MAST_PROPERTY(Type, Name, Start) Type m_##Name{};
#include "lib/patn_mast_properties.def"
#undef PATN_MAST_PROPERTY
};
