#pragma once
#include <string>

namespace pravel {

// The file version of a file's version information as "major.minor.release.build";
// "0.0.0.0" when the file has none or cannot be read.
std::string GetFileVersionString(const std::string& fileName);

}  // namespace pravel
