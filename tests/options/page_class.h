#pragma once
// The page's class as COM finds it by ProgID, for the containers that create
// it themselves: "PvOutlook.ToolsOptionsPage" names the CLSID in the
// registry, and a class factory registered by this program creates the
// control, for as long as the object lives.
#include <windows.h>
#include <ole2.h>

#include "win/com_ptr.h"

namespace pravel::test {

class RegisteredPageClass {
 public:
  RegisteredPageClass();
  ~RegisteredPageClass();
  RegisteredPageClass(const RegisteredPageClass&) = delete;
  RegisteredPageClass& operator=(const RegisteredPageClass&) = delete;

 private:
  ComPtr<IClassFactory> factory_;
  DWORD cookie_ = 0;
};

inline constexpr char kPageProgId[] = "PvOutlook.ToolsOptionsPage";

}  // namespace pravel::test
