// Stands in for OstrelDLLStub.exe: writes the command line it was started
// with and the show state it was given into the file that
// PRAVEL_FAKE_SAMPLER_LOG names, then ends.
#include <windows.h>

#include <fstream>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char log[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("PRAVEL_FAKE_SAMPLER_LOG", log, sizeof log);
  if (n == 0 || n >= sizeof log) return 1;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  GetStartupInfoA(&startup);
  std::ofstream out(log, std::ios::binary);
  out << GetCommandLineA() << "\n"
      << ((startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1) << "\n";
  return 0;
}
