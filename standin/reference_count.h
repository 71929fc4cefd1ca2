#pragma once
// The stand-in's Outlook objects belong to whoever made them (the stand-in
// program or a test), not to their COM references: references are counted but
// never free the object. A test can thus read how many references the add-in
// still holds, and one released too often shows as a count below zero instead
// of as a freed object.
#include <unknwn.h>

namespace pravel::standin {

class ReferenceCount {
 public:
  ULONG AddRef() { return static_cast<ULONG>(++count_); }
  ULONG Release() { return static_cast<ULONG>(--count_); }
  // The references held outside; 0 when everyone has let go.
  long Get() const { return count_; }

 private:
  long count_ = 0;
};

// The references on a COM object of the add-in's (an event sink), read through
// the counts that AddRef and Release return. The caller must hold a reference
// of its own, which is included.
long CountReferences(IUnknown* object);

}  // namespace pravel::standin
