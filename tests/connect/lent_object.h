/*
 * Stands for an object that is only passed around: it answers to IUnknown and IDispatch, refuses
 * member calls, and keeps a count of AddRef and Release that a test reads through References. The
 * count never frees the object; its owner does, so the owner must outlast whoever holds a pointer.
 */
#pragma once
// An IDispatch with no members whose references a test can read: what Outlook
// lends with an event (an item, a reminder's object).
#include <oaidl.h>

#include "standin/reference_count.h"

namespace pravel::test {

class LentObject final : public IDispatch {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return references_.AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return references_.Release(); }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

  // Zero again after an event means that whatever was taken during the call was given back.
  long References() const { return references_.Get(); }

 private:
  standin::ReferenceCount references_;
};

}  // namespace pravel::test
