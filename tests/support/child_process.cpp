/*
 * Starts child processes with a changed environment and waits for them to end. RunChild and Child
 * both go through Start, which builds the environment block and creates the process. RunChild
 * reads the child's output from a pipe until it closes and then fetches the exit code. Child keeps
 * the process handle, and its destructor ends a process that does not finish in time.
 */
#include "tests/support/child_process.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "shared/path.h"

namespace pravel::test {
namespace {

std::string UpperAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return text;
}

// This process's environment with the given variables replaced, as a block.
std::vector<char> EnvironmentBlock(const std::map<std::string, std::string>& changes) {
  // Keyed by the name in upper case, as Windows ignores case in variable names: a change to Path
  // replaces an inherited PATH. The entry keeps the caller's spelling.
  std::map<std::string, std::string> upperChanges;
  for (const auto& [name, value] : changes) upperChanges[UpperAscii(name)] = name + "=" + value;
  std::vector<char> block;
  char* current = GetEnvironmentStringsA();
  for (const char* entry = current; *entry; entry += std::strlen(entry) + 1) {
    const std::string text = entry;
    // The search starts at 1 because Windows keeps entries such as =C:=C:\work, where the first
    // equals sign belongs to the name.
    const size_t equals = text.find('=', 1);
    if (equals != std::string::npos && upperChanges.count(UpperAscii(text.substr(0, equals)))) continue;
    block.insert(block.end(), text.begin(), text.end());
    block.push_back('\0');
  }
  FreeEnvironmentStringsA(current);
  for (const auto& [name, entry] : upperChanges) {
    block.insert(block.end(), entry.begin(), entry.end());
    block.push_back('\0');
  }
  // An empty entry, one more null, ends the block.
  block.push_back('\0');
  return block;
}

PROCESS_INFORMATION Start(const std::string& commandLine, const std::map<std::string, std::string>& environment,
                          HANDLE standardError) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (standardError) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = standardError;
    startup.hStdError = standardError;
  }
  // CreateProcessA takes a writable, null-terminated line, so it gets a copy.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  std::vector<char> block = EnvironmentBlock(environment);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, standardError != nullptr, 0, block.data(), nullptr,
                      &startup, &process))
    throw std::runtime_error("cannot start " + commandLine + " (error " + std::to_string(GetLastError()) + ")");
  // Only the process handle goes back, and the caller has to close it.
  CloseHandle(process.hThread);
  return process;
}

}  // namespace

ChildResult RunChild(const std::string& commandLine, const std::map<std::string, std::string>& environment,
                     int timeoutMs) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 1 << 16)) throw std::runtime_error("no pipe");
  // The child inherits the write end only.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  PROCESS_INFORMATION process = Start(commandLine, environment, writeEnd);
  // While this process held a write end, ReadFile would never see the pipe close.
  CloseHandle(writeEnd);
  ChildResult result;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read) result.standardError.append(buffer, read);
  CloseHandle(readEnd);
  if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 99);
    // TerminateProcess returns before the process has ended, and the exit code is read next.
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  GetExitCodeProcess(process.hProcess, &result.exitCode);
  CloseHandle(process.hProcess);
  return result;
}

Child::Child(const std::string& commandLine, const std::map<std::string, std::string>& environment) {
  PROCESS_INFORMATION process = Start(commandLine, environment, nullptr);
  process_ = process.hProcess;
  processId_ = process.dwProcessId;
}

Child::~Child() {
  if (Wait(10000) == STILL_ACTIVE) {
    TerminateProcess(process_, 99);
    WaitForSingleObject(process_, INFINITE);
  }
  CloseHandle(process_);
}

unsigned long Child::Wait(int timeoutMs) {
  WaitForSingleObject(process_, static_cast<DWORD>(timeoutMs));
  // If the time runs out the code is still STILL_ACTIVE, which tells the destructor to terminate
  // the process.
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process_, &code);
  return code;
}

std::string BinFolder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return ExtractFilePath(path);
}

std::string Quote(const std::string& argument) { return "\"" + argument + "\""; }

}  // namespace pravel::test
