#pragma once
// The archive engine's exports (OstrelAPI.dll). Functions with arguments use
// the standard Windows convention; names are exported undecorated. Strings
// are zero-terminated ANSI; lists travel as comma text.
#include <cstdint>

#ifdef OSTREL_API_BUILD
#define OSTREL_API extern "C" __declspec(dllexport)
#else
#define OSTREL_API extern "C" __declspec(dllimport)
#endif

// Loads the engine's plug-ins; before it, and after FreePlugIns, the engine
// offers no archive types.
OSTREL_API void __stdcall LoadPlugIns();
OSTREL_API void __stdcall FreePlugIns();

// The archive type names the engine can create, as comma text ("ZIP,TAR,TGZ").
// The buffer stays the engine's, valid until the next call or FreePlugIns;
// null before LoadPlugIns and after FreePlugIns.
OSTREL_API const char* __stdcall GetCompressibleArchives();

// Merges the files (comma text of full paths; each enters under its file-name
// part, in list order) into the archive at `archivePath`, whose extension
// names the format. `threads` is the number of threads that compress: 0 (what
// the add-in passes) is one per processor the process may run on; the
// archive's bytes are the same for every number. `profile` names the settings to apply
// ("Shell"). Non-zero on success; on failure nothing is left at the archive
// path and a file that was there before is kept.
OSTREL_API int32_t __stdcall CreateMergedArchive(const char* archivePath, int32_t threads, const char* files,
                                                 const char* profile);

// A modal dialog, owned by the foreground window, that edits the settings of
// one archive type in one profile.
OSTREL_API int32_t __stdcall EditCompressionProfile(const char* archiveType, const char* profile);

// The engine's modal about box. `reserved` is always 0.
OSTREL_API int32_t __stdcall PravelAbout(int32_t reserved, const char* title, const char* copyright,
                                         const char* credits, const char* webAddress, const char* version);

// The same functions as pointers, for programs that load the engine by path.
using LoadPlugInsFn = void(__stdcall*)();
using FreePlugInsFn = void(__stdcall*)();
using GetCompressibleArchivesFn = const char*(__stdcall*)();
using CreateMergedArchiveFn = int32_t(__stdcall*)(const char*, int32_t, const char*, const char*);
using EditCompressionProfileFn = int32_t(__stdcall*)(const char*, const char*);
using PravelAboutFn = int32_t(__stdcall*)(int32_t, const char*, const char*, const char*, const char*,
                                          const char*);
