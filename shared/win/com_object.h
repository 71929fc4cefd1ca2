#pragma once
// The IUnknown of the module's COM objects, written once.
//
// ComObject<Interfaces...> counts its references atomically, is freed by the
// last Release and counts itself among the module's live objects while it
// lives (DllCanUnloadNow), since its code may be called until then. Made with
// an outer object it is aggregated: the IUnknown members of all its
// interfaces are then the outer object's, and its own inner IUnknown, which
// alone counts its references, is what the outer object holds. Standing
// alone, its identity is its first interface. A class names its interfaces
// other than IUnknown in FindInterface.
//
// An object owned elsewhere (a class factory, owned by the server until the
// module goes) is made with no reference, is never freed by Release and is
// not counted as a live object; its references are only counted.
//
// ComInterfaces<Interfaces...> are interfaces that one C++ object implements
// for a COM object it is part of (an options page's form, for its control):
// their IUnknown members are that object's.
#include <unknwn.h>

#include <atomic>

#include "shared/win/object_count.h"

namespace pravel {

template <class... Interfaces>
class ComInterfaces : public Interfaces... {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    return controlling_.QueryInterface(iid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return controlling_.AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return controlling_.Release(); }

 protected:
  explicit ComInterfaces(IUnknown& controlling) : controlling_(controlling) {}
  ~ComInterfaces() = default;

  IUnknown& Controlling() const { return controlling_; }

 private:
  IUnknown& controlling_;
};

struct OwnedElsewhere {};

template <class First, class... Others>
class ComObject : public ComInterfaces<First, Others...> {
 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  // The IUnknown that holds the object: the inner one when aggregated (the
  // outer object holds that), else its identity.
  IUnknown* Unknown() { return Aggregated() ? static_cast<IUnknown*>(&inner_) : Identity(); }
  // The references held on it.
  long References() const { return inner_.references; }

 protected:
  // Made with one reference, which its maker takes over through Unknown().
  explicit ComObject(IUnknown* outer = nullptr)
      : ComInterfaces<First, Others...>(outer ? *outer : static_cast<IUnknown&>(inner_)), inner_(*this, 1, true) {
    ObjectCreated();
  }
  explicit ComObject(OwnedElsewhere)
      : ComInterfaces<First, Others...>(static_cast<IUnknown&>(inner_)), inner_(*this, 0, false) {}
  virtual ~ComObject() {
    if (inner_.owned) ObjectDestroyed();
  }

  // This object's interface `iid`, other than IUnknown, not yet counted; null
  // when it has none.
  virtual IUnknown* FindInterface(REFIID iid) = 0;

 private:
  class Inner final : public IUnknown {
   public:
    Inner(ComObject& object, long initial, bool ownsObject) : references(initial), owned(ownsObject), object_(object) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
      if (!object) return E_POINTER;
      IUnknown* found = iid == IID_IUnknown ? object_.Unknown() : object_.FindInterface(iid);
      *object = found;
      if (!found) return E_NOINTERFACE;
      // Through the interface, so that an aggregating object counts it.
      found->AddRef();
      return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override {
      const long left = --references;
      if (left == 0 && owned) delete &object_;
      return static_cast<ULONG>(left);
    }

    std::atomic<long> references;
    // Freed by its last reference, and counted as a live object.
    const bool owned;

   private:
    ComObject& object_;
  };

  bool Aggregated() const { return &this->Controlling() != &inner_; }
  IUnknown* Identity() { return static_cast<First*>(this); }

  Inner inner_;
};

}  // namespace pravel
