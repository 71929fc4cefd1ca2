/*
 * Each traits struct pairs a handle type with its empty value and the call that destroys it;
 * UniqueHandle turns each into an owning type.
 */
#pragma once
// Owned GDI and USER objects of the options page: fonts, bitmaps, icons,
// accelerator tables, memory device contexts and windows.
#include <windows.h>

#include "win/handles.h"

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
  // For contexts from CreateCompatibleDC; one from GetDC needs ReleaseDC instead.
  static void Close(HDC h) { DeleteDC(h); }
};
struct WindowTraits {
  using Handle = HWND;
  static HWND Invalid() { return nullptr; }
  // Destroys child windows too, and works only on the thread that created the window.
  static void Close(HWND h) { DestroyWindow(h); }
};

using GdiObject = UniqueHandle<GdiObjectTraits>;
using IconHandle = UniqueHandle<IconTraits>;
using AcceleratorTable = UniqueHandle<AcceleratorTraits>;
using MemoryDc = UniqueHandle<MemoryDcTraits>;
using WindowHandle = UniqueHandle<WindowTraits>;

}  // namespace pravel
