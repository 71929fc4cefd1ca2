#pragma once
// The page's class as COM finds it by ProgID, for the containers that create
// it themselves: "PvOutlook.ToolsOptionsPage" names the CLSID in the
// registry, and a class factory registered by this program creates the
// control, for as long as the object lives.
#include "tests/support/registered_class.h"

namespace pravel::test {

inline constexpr char kPageProgId[] = "PvOutlook.ToolsOptionsPage";

class RegisteredPageClass : public RegisteredClass {
 public:
  RegisteredPageClass();
};

// The same for the rules page, "PvOutlook.RulesPage".
inline constexpr char kRulesPageProgId[] = "PvOutlook.RulesPage";

class RegisteredRulesPageClass : public RegisteredClass {
 public:
  RegisteredRulesPageClass();
};

}  // namespace pravel::test
