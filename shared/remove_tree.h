#pragma once
#include <string>

namespace pravel {

// Removes a folder with everything below it, read-only files included. A
// link inside it is removed itself, never followed, so nothing outside the
// folder is touched: a hard link's attributes, which it shares with the
// file's other names, are never changed (a read-only one stays). Wide, so
// that a name outside the system code page is found and removed too.
void RemoveTree(const std::wstring& folder);
// The same for a folder named in the system code page.
void RemoveTree(const std::string& folder);

}  // namespace pravel
