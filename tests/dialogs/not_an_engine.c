/* A DLL that is no archive engine: it exports none of the engine's functions.
   Whoever runs its code leaves a mark in the temporary folder, so that a test
   sees whether the sampler ran it before finding out what it is. */
#include <windows.h>

__declspec(dllexport) int __stdcall Unrelated(void) { return 0; }

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) {
    char path[MAX_PATH + 32];
    DWORD n = GetTempPathA(MAX_PATH, path);
    if (n && n < MAX_PATH) {
      lstrcatA(path, "not_an_engine_ran.txt");
      HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
      if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
  }
  return TRUE;
}
