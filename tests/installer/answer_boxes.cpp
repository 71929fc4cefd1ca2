// answer_boxes: runs a program as a user would and answers the message boxes
// it shows: prints each box's caption and text, presses OK, and at the end
// prints the program's exit code. The package tests read what msiexec tells
// a user this way.
//   answer_boxes COMMAND_LINE
// Output lines: "box<TAB>caption<TAB>text" per box (line breaks in the text
// as spaces), then "exit<TAB>code". Exit codes: 0 the program ended, 1 it
// could not be started or did not end within two minutes, 2 wrong arguments.
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>

#include "shared/win/handles.h"

namespace {

// The static control that holds a message box's text.
constexpr int kMessageTextId = 0xFFFF;

struct Search {
  DWORD processId;
  std::set<HWND>* answered;
};

std::string WindowText(HWND window) {
  char text[4096] = {};
  GetWindowTextA(window, text, sizeof text);
  std::string result = text;
  for (char& c : result) {
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  }
  return result;
}

BOOL CALLBACK AnswerBox(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<Search*>(parameter);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  HWND message = GetDlgItem(window, kMessageTextId);
  if (processId != search->processId || !message || !IsWindowVisible(window) || search->answered->count(window))
    return TRUE;
  search->answered->insert(window);
  std::printf("box\t%s\t%s\n", WindowText(window).c_str(), WindowText(message).c_str());
  std::fflush(stdout);
  PostMessageA(window, WM_COMMAND, IDOK, 0);
  return TRUE;
}

}  // namespace

int main() {
  // The command line after this program's own name, as it was given.
  const char* line = GetCommandLineA();
  bool quoted = false;
  while (*line && (quoted || (*line != ' ' && *line != '\t'))) {
    if (*line == '"') quoted = !quoted;
    ++line;
  }
  while (*line == ' ' || *line == '\t') ++line;
  std::string command = line;
  if (command.empty()) {
    std::fprintf(stderr, "usage: answer_boxes COMMAND_LINE\n");
    return 2;
  }

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "answer_boxes: cannot start %s\n", command.c_str());
    return 1;
  }
  pravel::KernelHandle processHandle(process.hProcess);
  pravel::KernelHandle threadHandle(process.hThread);
  std::set<HWND> answered;
  Search search{process.dwProcessId, &answered};
  DWORD waited = WAIT_TIMEOUT;
  for (int i = 0; i < 1200 && waited == WAIT_TIMEOUT; ++i) {
    EnumWindows(AnswerBox, reinterpret_cast<LPARAM>(&search));
    waited = WaitForSingleObject(process.hProcess, 100);
  }
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process.hProcess, &code);
  if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  std::printf("exit\t%lu\n", static_cast<unsigned long>(code));
  return waited == WAIT_OBJECT_0 ? 0 : 1;
}
