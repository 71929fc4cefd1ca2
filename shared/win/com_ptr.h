#pragma once
// A counted COM interface reference.
#include <objbase.h>

#include <utility>

namespace pravel {

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  ComPtr(const ComPtr& other) : p_(other.p_) { AddRef(); }
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ~ComPtr() { Release(); }

  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }

  // Takes a new reference to p.
  static ComPtr Borrow(T* p) {
    ComPtr r;
    r.p_ = p;
    r.AddRef();
    return r;
  }
  // Takes over the reference that the caller owns.
  static ComPtr Adopt(T* p) {
    ComPtr r;
    r.p_ = p;
    return r;
  }
  // QueryInterface on any object; null when it refuses.
  template <class U>
  static ComPtr Query(U* from, const IID& iid = __uuidof(T)) {
    ComPtr r;
    if (from) from->QueryInterface(iid, reinterpret_cast<void**>(r.Put()));
    return r;
  }

  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Releases what is held and hands out the slot for an out parameter.
  T** Put() {
    Release();
    return &p_;
  }
  T* Detach() { return std::exchange(p_, nullptr); }
  void Reset() { Release(); }

 private:
  void AddRef() {
    if (p_) p_->AddRef();
  }
  void Release() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }

  T* p_ = nullptr;
};

}  // namespace pravel
