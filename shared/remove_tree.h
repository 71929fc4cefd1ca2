#pragma once
#include <string>

namespace pravel {

// Removes a folder with everything below it, read-only files included. A
// link inside it is removed itself, never followed, so nothing outside the
// folder is touched.
void RemoveTree(const std::string& folder);

}  // namespace pravel
