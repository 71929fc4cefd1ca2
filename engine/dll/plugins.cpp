#include "dll/plugins.h"

#include <mutex>
#include <string>
#include <vector>

#include "archive/format.h"
#include "text/comma_text.h"

namespace ostrel::plugins {
namespace {

std::mutex lock;
int loads = 0;
std::string types;

}  // namespace

void Load() {
  std::lock_guard guard(lock);
  ++loads;
}

void Free() {
  std::lock_guard guard(lock);
  if (loads == 0) return;
  if (--loads == 0) std::string().swap(types);
}

bool Loaded() {
  std::lock_guard guard(lock);
  return loads > 0;
}

const char* ArchiveTypes() {
  std::lock_guard guard(lock);
  if (loads == 0) return nullptr;
  std::vector<std::string> names;
  for (ArchiveFormat f : kAllFormats) names.emplace_back(FormatName(f));
  types = pravel::WriteCommaText(names);
  return types.c_str();
}

}  // namespace ostrel::plugins
