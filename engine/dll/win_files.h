#pragma once
// Input and output files of the DLL: the wide Win32 calls on paths given in
// UTF-8, so that any name Windows can hold arrives exactly.
#include <memory>
#include <string>
#include <vector>

#include "archive/input.h"
#include "archive/output.h"

namespace ostrel {

// A file, named in the archive by its file-name part. Throws ArchiveError
// when it is missing or a folder; its reader throws when it cannot be opened
// for reading or is not a disk file.
std::unique_ptr<InputFile> OpenWinInput(const std::string& path);

// Each of `paths`, as OpenWinInput opens it; the same file twice (by its full
// path in any letter case, when the volume takes both for one file) is
// refused: its entries would stand for one file twice.
FileList OpenWinInputs(const std::vector<std::string>& paths);

// A new file in the target's folder, moved over `target` by Commit.
std::unique_ptr<OutputFile> CreateWinOutput(const std::string& target);

// The file-name part of a UTF-8 path (after the last "\", ":" or "/").
std::string ArchiveName(const std::string& path);

}  // namespace ostrel
