#pragma once
// An owned VARIANT.
#include <oleauto.h>

#include <string_view>

#include "shared/win/bstr.h"

namespace pravel {

class Variant {
 public:
  Variant() { VariantInit(&v_); }
  explicit Variant(long value) : Variant() {
    v_.vt = VT_I4;
    v_.lVal = value;
  }
  explicit Variant(Bstr text) : Variant() {
    v_.vt = VT_BSTR;
    v_.bstrVal = text.Detach();
  }
  // A counted reference to the object.
  explicit Variant(IDispatch* object) : Variant() {
    v_.vt = VT_DISPATCH;
    v_.pdispVal = object;
    if (object) object->AddRef();
  }
  static Variant FromAnsi(std::string_view text) { return Variant(Bstr::FromAnsi(text)); }
  static Variant FromWide(std::wstring_view text) { return Variant(Bstr(text)); }
  static Variant FromBool(bool value) {
    Variant v;
    v.v_.vt = VT_BOOL;
    v.v_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
  }
  // An optional argument left out, as automation passes one.
  static Variant Missing() {
    Variant v;
    v.v_.vt = VT_ERROR;
    v.v_.scode = DISP_E_PARAMNOTFOUND;
    return v;
  }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  Variant(Variant&& other) noexcept : Variant() { std::swap(v_, other.v_); }
  Variant& operator=(Variant&& other) noexcept {
    std::swap(v_, other.v_);
    return *this;
  }
  ~Variant() { VariantClear(&v_); }

  const VARIANT& Get() const { return v_; }
  VARIANT* Ptr() { return &v_; }
  // Clears what is held and hands out the VARIANT for an out parameter.
  VARIANT* Put() {
    VariantClear(&v_);
    return &v_;
  }
  void Clear() { VariantClear(&v_); }

 private:
  VARIANT v_;
};

}  // namespace pravel
