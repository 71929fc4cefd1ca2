/*
 * Adds and drops a probe reference: if AddRef gives 3, 2 remain.
 */
#include "standin/reference_count.h"

namespace pravel::standin {

long CountReferences(IUnknown* object) {
  const ULONG withProbe = object->AddRef();
  object->Release();
  return static_cast<long>(withProbe) - 1;
}

}  // namespace pravel::standin
