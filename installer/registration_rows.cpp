// registration_rows: prints the registry rows that OstrelAddIn.dll's own
// registration writes, for the package to write them as its registry table.
// It runs the DLL's DllRegisterServer with HKEY_CLASSES_ROOT and
// HKEY_LOCAL_MACHINE redirected into a scratch key of the current user, so
// the machine's registry is never touched, and prints what landed there:
// every row the server's factories and the system's type library
// registration write, whichever classes the server has.
//   registration_rows OstrelAddIn.dll ROWS_FILE
// The DLL is run from a copy in a folder whose name has a blank, as the
// package's folder below Program Files has, so that the rows hold the path
// forms registration chooses there. The rows file gets lines, tab-separated,
// in the ANSI code page:
//   module  <the copy's long path>  <its short path>
//   type    <an archive type the engine offers>      (one line each)
//   settings  <the settings key below HKLM>  <the archive type's value name>  <the note's>
//             <the archive type that switches compression off>  <the note's two values, on and off>
//   rule    <a send rule's value in the settings key, which the rules page writes>   (one line each)
//   policy  <the policy key below HKLM and HKCU>  <a value the settings are read for>  (one line each,
//           which the policy templates in installer/policy name)
//   row     HKCR|HKLM  <key>  <value name, empty for the default>  REG_SZ|REG_DWORD  <data>
//   key     HKCR|HKLM  <key>      (a key with neither values nor sub-keys)
// Exit codes: 0 done, 1 registration or reading failed, 2 wrong arguments.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "hostapi/OstrelAPI.h"
#include "shared/path.h"
#include "shared/send_rules.h"
#include "shared/settings.h"
#include "shared/text/comma_text.h"
#include "shared/win/handles.h"

namespace {

using pravel::RegKey;

constexpr char kScratchKey[] = "Software\\Tolvane\\Pravel registration rows";
constexpr char kScratchFolder[] = "Pravel registration rows";

struct Root {
  HKEY predefined;
  const char* name;
};
const Root kRoots[] = {{HKEY_CLASSES_ROOT, "HKCR"}, {HKEY_LOCAL_MACHINE, "HKLM"}};

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

std::string TempFolder() {
  char temp[MAX_PATH];
  DWORD n = GetTempPathA(MAX_PATH, temp);
  if (!n || n >= MAX_PATH) Fail("no temporary folder");
  return pravel::AppendBackslash(std::string(temp, n)) + kScratchFolder + "\\";
}

std::string ShortPath(const std::string& path) {
  char buffer[MAX_PATH];
  DWORD n = GetShortPathNameA(path.c_str(), buffer, MAX_PATH);
  if (!n || n >= MAX_PATH) Fail("no short form of " + path);
  return std::string(buffer, n);
}

// The scratch key and the copy's folder, removed again however the run ends.
class Scratch {
 public:
  explicit Scratch(const std::string& dll) : folder_(TempFolder()), copy_(folder_ + pravel::ExtractFileName(dll)) {
    Remove();
    if (!CreateDirectoryA(folder_.c_str(), nullptr)) Fail("cannot create " + folder_);
    if (!CopyFileA(dll.c_str(), copy_.c_str(), FALSE)) Fail("cannot copy " + dll + " to " + copy_);
  }
  ~Scratch() { Remove(); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::string& copy() const { return copy_; }

  // The scratch key standing in for one root.
  RegKey KeyFor(const Root& root) const {
    RegKey key;
    const std::string path = std::string(kScratchKey) + "\\" + root.name;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, key.Put(), nullptr) != ERROR_SUCCESS)
      Fail("cannot create HKCU\\" + path);
    return key;
  }

 private:
  void Remove() const {
    RegDeleteTreeA(HKEY_CURRENT_USER, kScratchKey);
    DeleteFileA(copy_.c_str());
    RemoveDirectoryA(folder_.c_str());
  }

  std::string folder_;
  std::string copy_;
};

// The roots redirected into the scratch keys while it lives.
class Redirection {
 public:
  explicit Redirection(const Scratch& scratch) {
    for (const Root& root : kRoots) {
      RegKey key = scratch.KeyFor(root);
      if (RegOverridePredefKey(root.predefined, key.Get()) != ERROR_SUCCESS) {
        Restore();
        Fail(std::string("cannot redirect ") + root.name);
      }
    }
  }
  ~Redirection() { Restore(); }
  Redirection(const Redirection&) = delete;
  Redirection& operator=(const Redirection&) = delete;

 private:
  static void Restore() {
    for (const Root& root : kRoots) RegOverridePredefKey(root.predefined, nullptr);
  }
};

// The DLL loaded for the run.
class Library {
 public:
  explicit Library(const std::string& path) : module_(LoadLibraryA(path.c_str())) {
    if (!module_) Fail("cannot load " + path);
  }

  HRESULT Register() const {
    using RegisterFn = HRESULT(WINAPI*)();
    auto fn = pravel::ExportOf<RegisterFn>(module_.Get(), "DllRegisterServer");
    if (!fn) Fail("no DllRegisterServer export");
    return fn();
  }

 private:
  pravel::Module module_;
};

void CheckField(const std::string& text) {
  if (text.find_first_of("\t\r\n") != std::string::npos) Fail("a tab or line break in \"" + text + "\"");
}

void PrintValues(const char* root, HKEY key, const std::string& path) {
  for (DWORD i = 0;; ++i) {
    char name[16384];
    DWORD nameLength = sizeof name;
    DWORD type = 0;
    DWORD size = 0;
    LONG status = RegEnumValueA(key, i, name, &nameLength, nullptr, &type, nullptr, &size);
    if (status == ERROR_NO_MORE_ITEMS) return;
    if (status != ERROR_SUCCESS) Fail("cannot read the values of " + path);
    std::vector<BYTE> data(size + 1);
    nameLength = sizeof name;
    if (RegEnumValueA(key, i, name, &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
      Fail("cannot read the values of " + path);
    std::string text;
    const char* typeName = nullptr;
    if (type == REG_SZ) {
      typeName = "REG_SZ";
      text.assign(reinterpret_cast<const char*>(data.data()), size);
      text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    } else if (type == REG_DWORD && size == sizeof(DWORD)) {
      typeName = "REG_DWORD";
      DWORD number = 0;
      std::memcpy(&number, data.data(), sizeof number);
      text = std::to_string(number);
    } else {
      Fail("value \"" + std::string(name) + "\" of " + path + " has a type the package cannot write");
    }
    CheckField(name);
    CheckField(text);
    std::printf("row\t%s\t%s\t%s\t%s\t%s\n", root, path.c_str(), name, typeName, text.c_str());
  }
}

// Every value below `key`, depth first, and every key that has neither
// values nor sub-keys (the others come into being with what is below them).
void PrintTree(const char* root, HKEY key, const std::string& path) {
  DWORD subKeys = 0;
  DWORD values = 0;
  if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr,
                       nullptr, nullptr) != ERROR_SUCCESS)
    Fail("cannot read " + path);
  CheckField(path);
  if (!subKeys && !values && !path.empty()) std::printf("key\t%s\t%s\n", root, path.c_str());
  PrintValues(root, key, path);
  for (DWORD i = 0; i < subKeys; ++i) {
    char name[256];
    DWORD nameLength = sizeof name;
    if (RegEnumKeyExA(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      Fail("cannot read the keys of " + path);
    const std::string subPath = path.empty() ? name : path + "\\" + name;
    RegKey sub;
    if (RegOpenKeyExA(key, name, 0, KEY_READ, sub.Put()) != ERROR_SUCCESS) Fail("cannot open " + subPath);
    PrintTree(root, sub.Get(), subPath);
  }
}

void PrintArchiveTypes() {
  LoadPlugIns();
  const char* types = GetCompressibleArchives();
  for (const std::string& type : pravel::ReadCommaText(types ? types : "")) {
    CheckField(type);
    std::printf("type\t%s\n", type.c_str());
  }
  FreePlugIns();
}

void Run(const std::string& dll) {
  Scratch scratch(dll);
  std::printf("module\t%s\t%s\n", scratch.copy().c_str(), ShortPath(scratch.copy()).c_str());
  PrintArchiveTypes();
  namespace settings = pravel::settings;
  namespace rules = pravel::rules;
  std::printf("settings\t%s\t%s\t%s\t%s\t%s\t%s\n", settings::kKeyPath, settings::kArchiveTypeValue,
              settings::kNoteValue, settings::kDontCompress, settings::kNoteOn, settings::kNoteOff);
  for (const char* rule : {rules::kMinSavingValue, rules::kMinSizeValue, rules::kNeverValue, rules::kNeverToValue})
    std::printf("rule\t%s\n", rule);
  for (const settings::Value* value : settings::kValues)
    std::printf("policy\t%s\t%s\n", settings::kPolicyKeyPath, value->name);
  {
    Library library(scratch.copy());
    Redirection redirection(scratch);
    HRESULT hr = library.Register();
    if (FAILED(hr)) Fail("DllRegisterServer failed with " + std::to_string(static_cast<unsigned long>(hr)));
  }
  for (const Root& root : kRoots) {
    RegKey key = scratch.KeyFor(root);
    PrintTree(root.name, key.Get(), "");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: registration_rows OstrelAddIn.dll ROWS_FILE\n");
    return 2;
  }
  try {
    if (!std::freopen(argv[2], "w", stdout)) Fail(std::string("cannot write ") + argv[2]);
    Run(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "registration_rows: %s\n", e.what());
    return 1;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
