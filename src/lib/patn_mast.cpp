// PatnMast: accessors and start values, generated from the property list.
#include "lib/patn_mast.h"

#include <utility>

#include "lib/mod_class_id_generator.h"
#include "lib/property_accessor.h"

// Expands one property list twice here, first into setter calls that give the start values in list
// order and then into the accessor definitions, so an entry in the list is enough to add a
// property.
PatnMast::PatnMast() : m_ClassDebugID(modClassIDGenerator::GetNextClassID()) {
#define PATN_MAST_PROPERTY(Type, Name, Start) Name(Start);
#include "lib/patn_mast_properties.def"
#undef PATN_MAST_PROPERTY
}

// The value is copied inside the lambda, so a failed copy is caught and raised as, for example,
// "PatnMast:nAge Property Get".
#define PATN_MAST_PROPERTY(Type, Name, Start)                        \
  Type PatnMast::Name() const {                                      \
    return runPropertyAccessor("PatnMast", #Name, AccessorKind::Get, \
                               [&]() -> Type { return m_##Name; });  \
  }                                                                  \
  void PatnMast::Name(Type vNewValue) {                              \
    runPropertyAccessor("PatnMast", #Name, AccessorKind::Let,        \
                        [&] { m_##Name = std::move(vNewValue); });   \
  }
#include "lib/patn_mast_properties.def"
#undef PATN_MAST_PROPERTY
