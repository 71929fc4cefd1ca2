#pragma once
// The count of this module's live COM objects and server locks, which the COM
// server's DllCanUnloadNow reads. Every COM class of the module counts its
// objects here for their whole lifetime.
namespace pravel {

void ObjectCreated();
void ObjectDestroyed();
long ObjectCount();

// Counts one object from construction to destruction.
class CountedObject {
 public:
  CountedObject() { ObjectCreated(); }
  CountedObject(const CountedObject&) : CountedObject() {}
  CountedObject& operator=(const CountedObject&) = default;
  ~CountedObject() { ObjectDestroyed(); }
};

}  // namespace pravel
