#pragma once
// AddInModulePath: the file of the loaded add-in DLL, whose version the About
// box shows. The COM server sets it at library start-up, right after it has
// created the page's class factory, and empties it at shutdown.
#include <string>

namespace pravel {

inline constexpr char kAddInModuleName[] = "OstrelAddIn.dll";

// The path of the module named "OstrelAddIn.dll"; when none of that name is
// loaded, Windows answers with the host program's path, which is kept.
void OptionsPageStartup();
void OptionsPageShutdown();

const std::string& AddInModulePath();

}  // namespace pravel
