#pragma once
// A test double of OstrelAPI.dll that counts the calls the add-in makes. It
// sits beside the test program, which the loader searches before the system
// directory, so the add-in's import of "OstrelAPI.dll" reaches it.
#include <windows.h>

struct CountingEngineCalls {
  int loadPlugIns;
  int freePlugIns;
  int getCompressibleArchives;
  int createMergedArchive;
  // Called inside FreePlugIns, so that a test can see what stands at that moment.
  void (*onFreePlugIns)(void* context);
  void* context;
};

// Exported as "GetCountingEngineCalls"; the test finds it with GetProcAddress.
using GetCountingEngineCallsFn = CountingEngineCalls*(__stdcall*)();
