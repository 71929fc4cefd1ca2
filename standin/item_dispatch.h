#pragma once
// The base of the stand-in's mail-item objects: an IDispatch whose members are
// found by name (letter case ignored, as Outlook does) and run by their
// DISPID. There is no type information: the add-in reaches items late-bound
// only.
#include <oaidl.h>

#include <vector>

#include "standin/dispatch_members.h"

namespace pravel::standin {

class ItemDispatch : public IDispatch {
 public:
  ItemDispatch(const ItemDispatch&) = delete;
  ItemDispatch& operator=(const ItemDispatch&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

  // The references held on this object, for tests that check the add-in's counting.
  ULONG RefCount() const { return static_cast<ULONG>(refs_); }

 protected:
  // The object starts with one reference, which its creator adopts.
  explicit ItemDispatch(std::vector<Member> members) : members_(std::move(members)) {}
  virtual ~ItemDispatch() = default;

  // The member's work. `params` holds the arguments last one first and no
  // named ones; `result` may be null.
  virtual HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) = 0;
  // Whether the object has the member at all: an older Outlook lacks some,
  // and neither finds nor runs them.
  virtual bool Offers(DISPID) const { return true; }

 private:
  std::vector<Member> members_;
  LONG refs_ = 1;
};

}  // namespace pravel::standin
