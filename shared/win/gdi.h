#pragma once
// Owned GDI and USER objects: fonts, bitmaps, icons, accelerator tables,
// memory device contexts, windows; a window's device context, which goes back
// to its window; an object selected into a device context, which puts the one
// it replaced back.
#include <windows.h>

#include <utility>

#include "shared/win/handles.h"

namespace pravel {

struct GdiObjectTraits {
  using Handle = HGDIOBJ;
  static HGDIOBJ Invalid() { return nullptr; }
  static void Close(HGDIOBJ h) { DeleteObject(h); }
};
struct IconTraits {
  using Handle = HICON;
  static HICON Invalid() { return nullptr; }
  static void Close(HICON h) { DestroyIcon(h); }
};
struct AcceleratorTraits {
  using Handle = HACCEL;
  static HACCEL Invalid() { return nullptr; }
  static void Close(HACCEL h) { DestroyAcceleratorTable(h); }
};
struct MemoryDcTraits {
  using Handle = HDC;
  static HDC Invalid() { return nullptr; }
  static void Close(HDC h) { DeleteDC(h); }
};
struct WindowTraits {
  using Handle = HWND;
  static HWND Invalid() { return nullptr; }
  static void Close(HWND h) { DestroyWindow(h); }
};

using GdiObject = UniqueHandle<GdiObjectTraits>;
using IconHandle = UniqueHandle<IconTraits>;
using AcceleratorTable = UniqueHandle<AcceleratorTraits>;
using MemoryDc = UniqueHandle<MemoryDcTraits>;
using WindowHandle = UniqueHandle<WindowTraits>;

// GetDC's device context of a window (of the screen for none), released to
// that window.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// `object` selected into `dc` for the owner's lifetime.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~SelectedObject() {
    if (old_) SelectObject(dc_, old_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// The screen's dots per inch along `axis` (LOGPIXELSX or LOGPIXELSY), 96 when
// the screen does not say.
inline int ScreenDpi(int axis = LOGPIXELSY) {
  WindowDc screen(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen.Get(), axis) : 0;
  return dpi > 0 ? dpi : 96;
}

}  // namespace pravel
