/*
 * Prints an archive's entries as a table with a closing line for their total size and number;
 * ListArchive supplies the entries and LocalTime turns their times into text.
 */
#include "engine/tools/print_listing.h"

#include <ctime>

#include "engine/archive/listing.h"

namespace ostrel {
namespace {

std::string LocalTime(int64_t t) {
  const std::time_t time = static_cast<std::time_t>(t);
  const std::tm* tm = std::localtime(&time);
  char text[32] = "-";
  // localtime returns null for a time it cannot convert, and the dash then stays.
  if (tm) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", tm);
  return text;
}

}  // namespace

void PrintListing(std::FILE* out, ArchiveFormat format, const std::string& archivePath) {
  const std::vector<ListedEntry> entries = ListArchive(format, archivePath);
  uint64_t total = 0;
  std::fprintf(out, "%14s %14s  %-8s %-16s  %s\n", "Size", "Packed", "Method", "Modified", "Name");
  for (const ListedEntry& e : entries) {
    const std::string packed = e.packedSize ? std::to_string(*e.packedSize) : "-";
    std::fprintf(out, "%14llu %14s  %-8s %-16s  %s\n", static_cast<unsigned long long>(e.size), packed.c_str(),
                 e.method.c_str(), LocalTime(e.mtime).c_str(), e.name.c_str());
    total += e.size;
  }
  // The packed column stays blank here, since an entry may have no packed size to add.
  std::fprintf(out, "%14llu %14s  %zu file%s\n", static_cast<unsigned long long>(total), "", entries.size(),
               entries.size() == 1 ? "" : "s");
}

}  // namespace ostrel
