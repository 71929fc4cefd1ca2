// The one IUnknown of the module's COM objects: its count holds when threads
// race, and the object counts as live from its making to its last Release.
#include "shared/win/com_object.h"

#include <gtest/gtest.h>
#include <objidl.h>

#include "shared/win/object_count.h"
#include "tests/support/at_once.h"

namespace pravel {
namespace {

class Object final : public ComObject<IPersist> {
 public:
  explicit Object(bool& freed) : freed_(freed) {}
  ~Object() override { freed_ = true; }

  HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) override { return E_NOTIMPL; }

 private:
  IUnknown* FindInterface(REFIID iid) override { return iid == IID_IPersist ? static_cast<IPersist*>(this) : nullptr; }

  bool& freed_;
};

TEST(ComObject, ReferencesTakenAndGivenBackByThreadsAtOnceLeaveItsCount) {
  const long before = ObjectCount();
  bool freed = false;
  auto* object = new Object(freed);
  IPersist* face = object;
  test::RunAtOnce(8, [&](int) {
    for (int i = 0; i < 20000; ++i) {
      face->AddRef();
      face->Release();
    }
  });
  EXPECT_EQ(object->References(), 1);
  EXPECT_FALSE(freed);
  EXPECT_EQ(ObjectCount() - before, 1);
  object->Unknown()->Release();
  EXPECT_TRUE(freed);
  EXPECT_EQ(ObjectCount() - before, 0);
}

}  // namespace
}  // namespace pravel
