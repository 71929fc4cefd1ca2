/*
 * Ties each archive format to its writer, lister and descriptive texts in one constant table, and
 * looks rows up by enum value, path extension or type name. The writers share one signature so
 * that a caller can go through the row; each adapter builds what its format needs between the file
 * list and the output stream.
 */
#include "engine/archive/format.h"

#include "engine/archive/archive_stream.h"
#include "engine/archive/parallel_deflate.h"
#include "engine/archive/parallel_gzip.h"
#include "engine/archive/tar_listing.h"
#include "engine/archive/tar_writer.h"
#include "engine/archive/zip_listing.h"
#include "engine/archive/zip_writer.h"

namespace ostrel {
namespace {

void WriteZipArchive(const FileList& files, int level, ArchiveStream& out, WorkerPool* pool) {
  // The pipeline decides how entries are compressed, while WriteZip lays out the container around
  // them.
  ParallelDeflate pipeline(level, pool);
  WriteZip(files, out, pipeline);
}

void WriteTarArchive(const FileList& files, int, ArchiveStream& out, WorkerPool*) { WriteTar(files, out); }

void WriteTgzArchive(const FileList& files, int level, ArchiveStream& out, WorkerPool* pool) {
  // The TAR writer's output goes through `gzip` into `out`. The size passed counts file data only,
  // without the TAR headers.
  ParallelGzip gzip(out, level, pool, TotalSize(files));
  WriteTar(files, gzip);
  // Must follow the last TAR byte, as it ends the gzip stream. It is not reached when WriteTar
  // throws.
  gzip.Finish();
}

constexpr FormatRow kRows[] = {
    {ArchiveFormat::kZip, "ZIP", "zip", true, WriteZipArchive, ListZip,
     "Each file in a ZIP archive is deflated at this level."},
    {ArchiveFormat::kTar, "TAR", "tar", false, WriteTarArchive, ListTar,
     "TAR archives hold their files as they are: there is nothing to compress."},
    {ArchiveFormat::kTgz, "TGZ", "tgz", true, WriteTgzArchive, ListTgz,
     "The whole TAR stream of a TGZ archive is gzipped at this level."},
};

// RowOf indexes kRows by enum value, so a missing or misplaced row would return another format's
// functions. Checking at compile time stops such a build.
constexpr bool OneRowForEachFormatInOrder() {
  if (std::size(kRows) != kAllFormats.size()) return false;
  for (size_t i = 0; i < kAllFormats.size(); ++i)
    if (kRows[i].format != kAllFormats[i]) return false;
  return true;
}
static_assert(OneRowForEachFormatInOrder(), "each ArchiveFormat needs its row in kRows, in the enum's order");

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // Folds ASCII letters only, whatever the locale; other bytes must match exactly.
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

}  // namespace

// `format` must be a real format: kCount would index one past the last row.
const FormatRow& RowOf(ArchiveFormat format) { return kRows[static_cast<size_t>(format)]; }

std::optional<ArchiveFormat> FormatForPath(std::string_view path) {
  // The extension follows the last dot of the last path component. A dot is
  // never the trail byte of a double-byte character, and an extension's ASCII
  // letters match only single bytes, so ANSI paths need no special care here.
  size_t dot = path.find_last_of(".\\/:");
  // The separators are searched for too, so that a dot in a folder's name does not count:
  // "a.zip/readme" stops at the slash and gives nothing. "a.tar.gz" yields "gz", which no row has.
  if (dot == std::string_view::npos || path[dot] != '.') return std::nullopt;
  std::string_view ext = path.substr(dot + 1);
  for (const FormatRow& row : kRows) {
    if (SameIgnoringCase(ext, row.extension)) return row.format;
  }
  return std::nullopt;
}

std::optional<ArchiveFormat> FormatNamed(std::string_view name) {
  for (const FormatRow& row : kRows) {
    if (SameIgnoringCase(name, row.name)) return row.format;
  }
  return std::nullopt;
}

const char* FormatName(ArchiveFormat format) { return RowOf(format).name; }

}  // namespace ostrel
