#pragma once
// The engine's plug-ins: the archive types it offers while they are loaded.
// Loads and frees are counted, so that one user freeing them does not take
// the types away from another that still holds them.
namespace ostrel::plugins {

void Load();
// Without a matching Load, nothing happens.
void Free();
bool Loaded();

// The type names as comma text, in a buffer of the engine's that stays valid
// until the next call or the last Free; null while nothing is loaded.
const char* ArchiveTypes();

}  // namespace ostrel::plugins
