/*
 * Holds one BSTR and frees it on destruction. Text enters through the constructors, which allocate
 * a copy, or through the slot Put gives a callee; Detach hands the string to a new owner.
 */
#pragma once
// An owned BSTR.
#include <oleauto.h>

#include <string>
#include <string_view>
#include <utility>

#include "shared/win/ansi.h"

namespace pravel {

class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(const wchar_t* text) : b_(SysAllocString(text)) {}
  explicit Bstr(std::wstring_view text)
      : b_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  // From an ANSI string in the system code page.
  static Bstr FromAnsi(std::string_view ansi) { return Bstr(std::wstring_view(AnsiToWide(ansi))); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  Bstr(Bstr&& other) noexcept : b_(std::exchange(other.b_, nullptr)) {}
  // A swap: the string held before is freed when `other` is destroyed, not here.
  Bstr& operator=(Bstr&& other) noexcept {
    std::swap(b_, other.b_);
    return *this;
  }
  ~Bstr() { SysFreeString(b_); }

  BSTR Get() const { return b_; }
  BSTR* Put() {
    SysFreeString(std::exchange(b_, nullptr));
    return &b_;
  }
  BSTR Detach() { return std::exchange(b_, nullptr); }
  // SysStringLen gives 0 for null, and zeros inside the string stay in the view.
  std::wstring_view View() const { return {b_ ? b_ : L"", SysStringLen(b_)}; }
  std::string ToAnsi() const { return WideToAnsi(View()); }

 private:
  BSTR b_ = nullptr;
};

}  // namespace pravel
