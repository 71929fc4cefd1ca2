#pragma once
// Input and output files for the native build (POSIX).
#include <memory>
#include <string>
#include <vector>

#include "engine/archive/input.h"
#include "engine/archive/output.h"

namespace ostrel {

// A regular file, named in the archive by the part of `path` after the last
// "/", each backslash in it as "_". Throws ArchiveError when it is missing,
// not a regular file or cannot be opened for reading.
std::unique_ptr<InputFile> OpenPosixInput(const std::string& path);

// Each of `paths`, as OpenPosixInput opens it; the same file twice, by any
// of its names, is refused (EINVAL): its entries would stand for one file
// twice. So are two files whose names are one to Windows (NameKey), with
// EEXIST: extracted there, one would take the other's place.
FileList OpenPosixInputs(const std::vector<std::string>& paths);

// A new file beside `target` ("target.XXXXXX"), moved to `target` by Commit.
std::unique_ptr<OutputFile> CreatePosixOutput(const std::string& target);

}  // namespace ostrel
