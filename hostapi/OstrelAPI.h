#pragma once
// The archive engine's exports (OstrelAPI.dll). Functions with arguments use
// the standard Windows convention; names are exported undecorated. Strings
// are zero-terminated ANSI, unless a call says otherwise; lists travel as
// comma text.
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
// names the format. `flags` is a set of bits: kOstrelMergeUtf8 says that the
// archive path and the list are UTF-8 (without it they are ANSI, in the
// system code page, as for every caller that passes 0); bits 8 to 15 may
// name the number of threads that compress (OstrelMergeThreads), 0 being
// one per processor the process may run on; the archive's bytes are the same
// for every number. Any other bit is refused (0, ERROR_INVALID_PARAMETER), so
// that a request the engine does not know is never silently dropped. An empty
// item at the end of the list ("a.txt," as "a.txt, ") names nothing. Each
// name enters the archive exactly, in UTF-8, as Windows names the file that
// its path opens: "a.txt." and "a.txt " enter as "a.txt". Paths may be longer
// than MAX_PATH. Two files whose names are equal with letter case ignored (as
// Windows compares them: "a.txt" and "A.TXT" from two folders) are refused
// with ERROR_ALREADY_EXISTS, since extracting one would replace the other.
// `profile` names the settings to apply ("Shell"). Non-zero on success; on
// failure nothing is left at the archive path and a file that was there
// before is kept, and GetLastError gives the cause.
OSTREL_API int32_t __stdcall CreateMergedArchive(const char* archivePath, int32_t flags, const char* files,
                                                 const char* profile);

inline constexpr int32_t kOstrelMergeUtf8 = 0x1;
inline constexpr int32_t OstrelMergeThreads(int threads) { return (threads & 0xFF) << 8; }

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
