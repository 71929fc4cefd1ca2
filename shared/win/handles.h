#pragma once
// Owned Win32 handles: registry keys, find handles, kernel handles, loaded
// modules, LocalAlloc memory the system hands out.
#include <windows.h>

#include <utility>

namespace pravel {

// Traits: the handle type, its "no handle" value and how it is closed.
template <class Traits>
class UniqueHandle {
 public:
  using H = typename Traits::Handle;
  UniqueHandle() = default;
  explicit UniqueHandle(H h) : h_(h) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : h_(std::exchange(other.h_, Traits::Invalid())) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    std::swap(h_, other.h_);
    return *this;
  }
  ~UniqueHandle() { Reset(); }

  H Get() const { return h_; }
  explicit operator bool() const { return h_ != Traits::Invalid(); }
  H* Put() {
    Reset();
    return &h_;
  }
  H Release() { return std::exchange(h_, Traits::Invalid()); }
  void Reset() {
    if (h_ != Traits::Invalid()) Traits::Close(std::exchange(h_, Traits::Invalid()));
  }

 private:
  H h_ = Traits::Invalid();
};

struct RegKeyTraits {
  using Handle = HKEY;
  static HKEY Invalid() { return nullptr; }
  static void Close(HKEY h) { RegCloseKey(h); }
};
struct FindTraits {
  using Handle = HANDLE;
  static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) { FindClose(h); }
};
struct FileTraits {
  using Handle = HANDLE;
  static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) { CloseHandle(h); }
};
struct KernelTraits {
  using Handle = HANDLE;
  static HANDLE Invalid() { return nullptr; }
  static void Close(HANDLE h) { CloseHandle(h); }
};

struct ModuleTraits {
  using Handle = HMODULE;
  static HMODULE Invalid() { return nullptr; }
  static void Close(HMODULE h) { FreeLibrary(h); }
};
template <class T>
struct LocalMemoryTraits {
  using Handle = T*;
  static T* Invalid() { return nullptr; }
  static void Close(T* p) { LocalFree(p); }
};

using RegKey = UniqueHandle<RegKeyTraits>;
using FindHandle = UniqueHandle<FindTraits>;
using FileHandle = UniqueHandle<FileTraits>;
using KernelHandle = UniqueHandle<KernelTraits>;
using Module = UniqueHandle<ModuleTraits>;
// The module's export `name` as the function type `Fn`; null when it has none.
template <class Fn>
Fn ExportOf(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
// Memory the system allocated for the caller to LocalFree: CommandLineToArgvW's
// array, FormatMessage's text.
template <class T>
using LocalMemory = UniqueHandle<LocalMemoryTraits<T>>;

}  // namespace pravel
