#pragma once
// Owners of what COM hands out to be given back: the three strings of an
// EXCEPINFO a callee filled, and a type library's attributes.
#include <oaidl.h>

#include <string>

#include "shared/win/com_error.h"

namespace pravel {

class ExcepInfo {
 public:
  ExcepInfo() = default;
  ~ExcepInfo() { Clear(); }
  ExcepInfo(const ExcepInfo&) = delete;
  ExcepInfo& operator=(const ExcepInfo&) = delete;

  // For the callee to fill; whatever it held before is freed.
  EXCEPINFO* Put() {
    Clear();
    return &info_;
  }
  // The callee's description, filled in first where the callee deferred it.
  std::wstring Description() {
    if (info_.pfnDeferredFillIn) info_.pfnDeferredFillIn(&info_);
    info_.pfnDeferredFillIn = nullptr;
    return info_.bstrDescription ? std::wstring(info_.bstrDescription, SysStringLen(info_.bstrDescription))
                                 : std::wstring();
  }
  SCODE Code() const { return info_.scode; }

 private:
  void Clear() {
    SysFreeString(info_.bstrSource);
    SysFreeString(info_.bstrDescription);
    SysFreeString(info_.bstrHelpFile);
    info_ = EXCEPINFO{};
  }
  EXCEPINFO info_{};
};

// The library must outlive its attributes' owner.
class TypeLibAttr {
 public:
  // Raises ComError when the library does not give its attributes.
  explicit TypeLibAttr(ITypeLib* library) : library_(library) { Check(library->GetLibAttr(&attr_)); }
  ~TypeLibAttr() { library_->ReleaseTLibAttr(attr_); }
  TypeLibAttr(const TypeLibAttr&) = delete;
  TypeLibAttr& operator=(const TypeLibAttr&) = delete;
  const TLIBATTR* operator->() const { return attr_; }

 private:
  ITypeLib* library_;
  TLIBATTR* attr_ = nullptr;
};

}  // namespace pravel
