#pragma once
// The archive formats the engine writes, chosen by the target's extension:
// one row each in a table (format.cpp) that says all the engine knows of a
// format. A new format is its writer, its lister and its row.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/archive/input.h"

namespace ostrel {

class ArchiveStream;
class WorkerPool;
struct ListedEntry;

// kCount is no format: it counts them, so that the table can be checked to
// hold a row for each.
enum class ArchiveFormat { kZip, kTar, kTgz, kCount };

// Writes `files` into `out` at `level` (0 to 9), compressing on the workers
// of `pool`, or on the calling thread alone without one.
using FormatWriter = void(const FileList& files, int level, ArchiveStream& out, WorkerPool* pool);
// What the archive at `path` holds; throws ArchiveError for a file that is
// not of the format.
using FormatLister = std::vector<ListedEntry>(const std::string& path);

struct FormatRow {
  ArchiveFormat format;
  const char* name;       // the type name the engine offers and profiles are kept under: "ZIP"
  const char* extension;  // without its dot, matched in any letter case: "zip"
  bool compresses;        // false: the files are stored as they are, whatever the level
  FormatWriter* write;
  FormatLister* list;
  const char* levelNote;  // the settings dialog's line on what the level acts on
};

const FormatRow& RowOf(ArchiveFormat format);

// The format whose extension is the path's, letters compared without regard
// to case; nothing for any other extension or for none.
std::optional<ArchiveFormat> FormatForPath(std::string_view path);

// The format of that type name, letter case ignored.
std::optional<ArchiveFormat> FormatNamed(std::string_view name);

// "ZIP", "TAR", "TGZ": the type names the engine offers.
const char* FormatName(ArchiveFormat format);

inline constexpr auto kAllFormats = [] {
  std::array<ArchiveFormat, static_cast<size_t>(ArchiveFormat::kCount)> all{};
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<ArchiveFormat>(i);
  return all;
}();

}  // namespace ostrel
