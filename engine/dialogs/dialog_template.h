#pragma once
// In-memory dialog templates, so that the engine's dialogs and the sampler
// need no resource script: the caption, the controls and the product's font
// ("Tahoma", 8 points), all in dialog units.
#include <windows.h>

#include <string_view>
#include <vector>

#include "shared/win/this_module.h"

namespace ostrel {

// The id of a control that is never addressed.
inline constexpr WORD kStaticId = 0xFFFF;

class DialogTemplate {
 public:
  DialogTemplate(std::string_view caption, DWORD style, short width, short height, DWORD exStyle = 0);

  // A child control; `windowClass` is a registered class name ("BUTTON",
  // "STATIC", "SysListView32"...). WS_CHILD and WS_VISIBLE are always set.
  void Add(std::string_view windowClass, std::string_view text, WORD id, DWORD style, short x, short y,
           short width, short height, DWORD exStyle = 0);

  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void AddText(std::string_view text);
  void AlignToDword();

  std::vector<WORD> words_;
};

// The module that holds the calling code (the engine DLL or the sampler)
// owns the dialogs.
using pravel::ThisModule;

}  // namespace ostrel
