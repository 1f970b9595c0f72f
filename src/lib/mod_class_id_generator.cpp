// modClassIDGenerator.
#include "lib/mod_class_id_generator.h"

namespace modClassIDGenerator {
namespace {
qint32 nLastClassID = 0;  // the last identifier handed out
}  // namespace

qint32 GetNextClassID() {
  nLastClassID = nextClassId(nLastClassID);
  return nLastClassID;
}

}  // namespace modClassIDGenerator
