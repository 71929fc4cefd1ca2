#pragma once
// What the writers and the file layers need to know of entry names: which
// are UTF-8, and which two an extractor on Windows would take for one file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/archive/input.h"

namespace ostrel {

bool IsAscii(std::string_view s);
// Well-formed UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view s);

// The name as Windows compares file names: each letter in upper case. A
// letter is changed when Unicode gives it a one-letter upper case that
// lower-cases back to it (and the final sigma), within Basic Latin, Latin-1,
// Latin Extended-A and -B, Latin Extended Additional, Greek, Cyrillic (and
// its supplement), Armenian and the fullwidth Latin letters; nothing else is
// changed. No letter becomes one of another script, so the dotless i and the
// long s stay apart from "I" and "S" as on Windows, "ß" is not "SS", and
// composed and decomposed accents stay two names. A byte that is not part of
// well-formed UTF-8 (a native name) stands for itself, never for a letter.
std::u32string NameKey(std::string_view name);

// The first file, in list order, whose name has the key of an earlier one's:
// (the earlier one, the later one).
std::optional<std::pair<size_t, size_t>> FindSameNames(const FileList& files);

}  // namespace ostrel
