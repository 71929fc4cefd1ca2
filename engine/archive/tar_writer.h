#pragma once
// POSIX ustar, with a pax extended header before an entry whose name, size or
// time the ustar fields cannot hold.
#include "engine/archive/input.h"
#include "engine/archive/output.h"

namespace ostrel {

void WriteTar(const FileList& files, ByteSink& out);

}  // namespace ostrel
