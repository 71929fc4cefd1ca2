#pragma once
// Input and output files of the DLL: the wide Win32 calls on paths given in
// UTF-8, so that any name Windows can hold arrives exactly, made long paths
// ("\\?\"), so that no name is cut at MAX_PATH.
#include <memory>
#include <string>
#include <vector>

#include "engine/archive/input.h"
#include "engine/archive/output.h"

namespace ostrel {

// The files of `paths`, each named in the archive by the file-name part of its
// full path: the name of the file Windows opens, without the trailing dots and
// blanks a path may add ("a.txt." opens "a.txt"). Throws ArchiveError when one
// is missing or a folder, or when one file is listed twice (by its full path
// in any letter case, when the volume takes both for one file): its entries
// would stand for one file twice. A file's reader throws when it cannot be
// opened for reading or is not a disk file.
FileList OpenWinInputs(const std::vector<std::string>& paths);

// A new file in the target's folder, moved over `target` by Commit.
std::unique_ptr<OutputFile> CreateWinOutput(const std::string& target);

}  // namespace ostrel
