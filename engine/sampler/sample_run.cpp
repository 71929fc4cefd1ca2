/*
 * Measures archive types on one set of files: the files are collected and sized once, each type is
 * then sampled on its own, and the best are marked when the results are together. Paths are kept
 * in the ANSI code page for the file calls here and turned into UTF-8 only for the engine.
 */
#include "engine/sampler/sample_run.h"

#include <windows.h>

#include <stdexcept>

#include "shared/text/comma_text.h"
#include "shared/win/utf8.h"

namespace ostrel::sampler {
namespace {

constexpr char kProfile[] = "Shell";

bool FileSize(const std::string& path, uint64_t& size) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  // Windows gives the size in two 32-bit halves: high 1 and low 1073741824 make 5368709120 bytes.
  size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return true;
}

double Milliseconds(const LARGE_INTEGER& start, const LARGE_INTEGER& end) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

SampleFiles CollectFiles(const std::vector<std::string>& paths) {
  SampleFiles files;
  for (const std::string& path : paths) {
    uint64_t size = 0;
    if (!FileSize(path, size)) throw std::runtime_error("The file \"" + path + "\" cannot be found.");
    files.totalBytes += size;
  }
  files.paths = paths;
  files.commaText = pravel::WriteCommaText(paths);
  return files;
}

bool IsUsableTypeName(std::string_view type) {
  if (type.empty() || type.size() > 16) return false;
  for (char c : type) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

SampleResult SampleType(const EngineFunctions& engine, const std::string& type, const SampleFiles& files,
                        const std::string& folder) {
  SampleResult result;
  result.type = type;
  // A result returned here has made = false and no time, so the type still gets its row, shown as
  // failed.
  if (!IsUsableTypeName(type)) return result;
  const std::string archive = folder + "sample." + type;
  // An archive left under this name could otherwise be measured as the new one if the engine wrote
  // nothing.
  DeleteFileA(archive.c_str());
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  // The engine is told the names in UTF-8, as every caller of ours tells it.
  const int32_t made = engine.createMergedArchive(pravel::AnsiToUtf8(archive).c_str(), kOstrelMergeUtf8,
                                                  pravel::AnsiToUtf8(files.commaText).c_str(), kProfile);
  QueryPerformanceCounter(&end);
  result.milliseconds = Milliseconds(start, end);
  // The engine's word is not enough: the archive must also be there as a file. The size is looked
  // up only after a non-zero answer, and stays 0 otherwise.
  result.made = made && FileSize(archive, result.archiveBytes);
  DeleteFileA(archive.c_str());
  return result;
}

void MarkBest(std::vector<SampleResult>& results) {
  SampleResult* quickest = nullptr;
  SampleResult* smallest = nullptr;
  for (SampleResult& r : results) {
    // Old marks are cleared first, so the function can be called again after results were added.
    // Failed types are then skipped, as their zero size would win.
    r.bestSpeed = r.bestCompression = false;
    if (!r.made) continue;
    if (!quickest || r.milliseconds < quickest->milliseconds) quickest = &r;
    if (!smallest || r.archiveBytes < smallest->archiveBytes) smallest = &r;
  }
  if (quickest) quickest->bestSpeed = true;
  if (smallest) smallest->bestCompression = true;
}

}  // namespace ostrel::sampler
