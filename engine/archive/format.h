#pragma once
// The archive formats the engine writes, chosen by the target's extension.
#include <optional>
#include <string_view>

namespace ostrel {

enum class ArchiveFormat { kZip, kTar, kTgz };

// The format whose name is the path's extension, letters compared without
// regard to case; nothing for any other extension or for none.
std::optional<ArchiveFormat> FormatForPath(std::string_view path);

// "ZIP", "TAR", "TGZ": the type names the engine offers, also the extensions.
const char* FormatName(ArchiveFormat format);

inline constexpr ArchiveFormat kAllFormats[] = {ArchiveFormat::kZip, ArchiveFormat::kTar, ArchiveFormat::kTgz};

}  // namespace ostrel
