#pragma once
// The archive type of a send: read from the settings at each send, checked
// against what the engine can create, and matched against attachment names.
#include <string>
#include <string_view>

namespace pravel {

// The archive type in force, as stored in the layer that holds it ("" when
// none does).
std::string ReadArchiveType();

// Whether the engine lists `type` among the types it can create: whole
// entries, letter case ignored as the user's locale does it. A null list
// (no plug-ins loaded) offers nothing.
bool EngineOffers(const std::string& type);

// Whether the extension of `name` (from its last "." after the last "\" or
// ":") is "." + type, with only A to Z lowered on both sides.
bool HasArchiveExtension(std::wstring_view name, std::string_view type);

}  // namespace pravel
