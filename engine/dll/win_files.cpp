#include "engine/dll/win_files.h"

#include <windows.h>

#include <atomic>
#include <cwchar>
#include <unordered_map>
#include <utility>

#include "engine/archive/sync.h"
#include "shared/win/handles.h"
#include "shared/win/long_path.h"
#include "shared/win/text.h"
#include "shared/win/utf8.h"

namespace ostrel {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, DWORD error) {
  throw ArchiveError(what + " " + path + " (error " + std::to_string(error) + ")", static_cast<int>(error));
}

[[noreturn]] void Fail(const std::string& what, const std::string& path) { Fail(what, path, GetLastError()); }

// 100-ns intervals since 1601 to seconds since 1970, rounded down.
int64_t UnixTime(const FILETIME& ft) {
  const int64_t ticks = static_cast<int64_t>(static_cast<uint64_t>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime);
  const int64_t since1970 = ticks - 116444736000000000LL;
  return since1970 >= 0 ? since1970 / 10000000 : -((-since1970 + 9999999) / 10000000);
}

// A path as the caller gave it, for messages, and in the long form the calls
// take, so that no name is cut at MAX_PATH.
struct WinPath {
  explicit WinPath(std::string given) : shown(std::move(given)), full(pravel::LongPath(pravel::Utf8ToWide(shown))) {}
  std::string shown;
  std::wstring full;
};

// Folders do not open this way (that takes FILE_FLAG_BACKUP_SEMANTICS), and
// devices and pipes are not disk files.
pravel::FileHandle OpenForReading(const WinPath& path) {
  pravel::FileHandle file(CreateFileW(path.full.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) Fail("cannot open", path.shown);
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) Fail("not a regular file:", path.shown, ERROR_INVALID_PARAMETER);
  return file;
}

// A file of its own beside the target, named as GetTempFileName names one
// ("ost" and a hexadecimal number), which takes no folder longer than
// MAX_PATH less 14 characters.
pravel::FileHandle CreateTempFile(const std::wstring& folder, const std::string& target, std::wstring& name) {
  static std::atomic<unsigned> next{GetTickCount()};
  for (unsigned tries = 0; tries <= 0xFFFF; ++tries) {
    wchar_t part[16];
    std::swprintf(part, 16, L"ost%X.tmp", next++ & 0xFFFF);
    name = folder + part;
    pravel::FileHandle file(
        CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return file;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS) continue;
    // A folder that is not there, as GetTempFileName says it.
    Fail("cannot create a file beside", target, error == ERROR_PATH_NOT_FOUND ? ERROR_DIRECTORY : error);
  }
  Fail("cannot create a file beside", target, ERROR_FILE_EXISTS);
}

class WinReader final : public Reader {
 public:
  WinReader(pravel::FileHandle file, const std::string& path) : file_(std::move(file)), path_(path) {}
  // Reads from the handle's own position, moved only when the offset is
  // elsewhere: a read given its offset (an OVERLAPPED) also posts a
  // completion, which under Wine is one more call to its server.
  size_t ReadAt(uint64_t offset, void* buffer, size_t size) override {
    std::lock_guard guard(lock_);
    if (offset != position_) {
      LARGE_INTEGER at;
      at.QuadPart = static_cast<LONGLONG>(offset);
      if (!SetFilePointerEx(file_.Get(), at, nullptr, FILE_BEGIN)) Fail("cannot seek in", path_);
      position_ = offset;
    }
    DWORD got = 0;
    const DWORD want = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    if (!ReadFile(file_.Get(), buffer, want, &got, nullptr)) Fail("cannot read", path_);
    position_ += got;
    return got;
  }

 private:
  pravel::FileHandle file_;
  std::string path_;
  Mutex lock_;  // the position is the handle's: one read at a time
  uint64_t position_ = 0;
};

class WinInput final : public InputFile {
 public:
  WinInput(WinPath path, uint64_t size, int64_t mtime)
      // Made full, a path names the file as Windows opens it: "a.txt." and
      // "a.txt " open "a.txt", and that is the name the entry gets.
      : InputFile(pravel::WideToUtf8(pravel::FileNamePart(path.full)), size, mtime), path_(std::move(path)) {}
  std::unique_ptr<Reader> Open() const override {
    return std::make_unique<WinReader>(OpenForReading(path_), path_.shown);
  }
  const WinPath& path() const { return path_; }

 private:
  WinPath path_;
};

class WinOutput final : public OutputFile {
 public:
  explicit WinOutput(std::string target) : target_(std::move(target)) {
    // A folder at the target would refuse the archive only at the end.
    const DWORD existing = GetFileAttributesW(target_.full.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY))
      Fail("cannot replace the folder", target_.shown, ERROR_ACCESS_DENIED);
    const std::wstring folder = target_.full.substr(0, target_.full.find_last_of(L'\\') + 1);
    file_ = CreateTempFile(folder, target_.shown, temp_);
  }
  ~WinOutput() override {
    file_.Reset();
    if (!committed_) DeleteFileW(temp_.c_str());
  }

  void Write(const void* data, size_t size) override {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
      const DWORD piece = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
      DWORD put = 0;
      if (!WriteFile(file_.Get(), bytes, piece, &put, nullptr) || put == 0) Fail("cannot write", pravel::WideToUtf8(temp_));
      bytes += put;
      size -= put;
    }
  }
  void Seek(uint64_t offset) override {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file_.Get(), at, nullptr, FILE_BEGIN)) Fail("cannot seek in", pravel::WideToUtf8(temp_));
  }
  void Truncate() override {
    if (!SetEndOfFile(file_.Get())) Fail("cannot truncate", pravel::WideToUtf8(temp_));
  }
  void Commit() override {
    file_.Reset();
    // Windows refuses to replace a read-only file; say so on every system.
    const DWORD attributes = GetFileAttributesW(target_.full.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
      Fail("cannot replace the read-only", target_.shown, ERROR_ACCESS_DENIED);
    if (!MoveFileExW(temp_.c_str(), target_.full.c_str(), MOVEFILE_REPLACE_EXISTING))
      Fail("cannot replace", target_.shown);
    committed_ = true;
  }

 private:
  WinPath target_;
  std::wstring temp_;
  pravel::FileHandle file_;
  bool committed_ = false;
};

// Whether two paths that differ at most in letter case name one file. Case
// decides on some volumes (Wine's view of a Unix folder holds "Label.html"
// and "label.html" side by side), so the files themselves are asked.
bool SameFile(const WinPath& a, const WinPath& b) {
  BY_HANDLE_FILE_INFORMATION x, y;
  const pravel::FileHandle first = OpenForReading(a), second = OpenForReading(b);
  if (!GetFileInformationByHandle(first.Get(), &x) || !GetFileInformationByHandle(second.Get(), &y))
    Fail("cannot examine", a.shown);
  return x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
         x.nFileIndexLow == y.nFileIndexLow;
}

std::unique_ptr<WinInput> OpenWinInput(const std::string& given) {
  WinPath path(given);
  // Size and time by name: opening a file costs several times as much (much
  // more under Wine), and it is opened anyway when it is read, which also
  // refuses what is not a disk file.
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.full.c_str(), GetFileExInfoStandard, &data)) Fail("cannot open", path.shown);
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
    Fail("not a regular file:", path.shown, ERROR_INVALID_PARAMETER);
  LARGE_INTEGER size;
  FILETIME written = data.ftLastWriteTime;
  size.LowPart = data.nFileSizeLow;
  size.HighPart = static_cast<LONG>(data.nFileSizeHigh);
  // A link's own attributes say nothing of the file it leads to: ask the file.
  if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    pravel::FileHandle file = OpenForReading(path);
    if (!GetFileSizeEx(file.Get(), &size) || !GetFileTime(file.Get(), nullptr, nullptr, &written))
      Fail("cannot examine", path.shown);
  }
  return std::make_unique<WinInput>(std::move(path), static_cast<uint64_t>(size.QuadPart), UnixTime(written));
}

}  // namespace

FileList OpenWinInputs(const std::vector<std::string>& paths) {
  FileList files;
  files.reserve(paths.size());
  // The files by their full paths in upper case: two paths that differ there
  // are two files, and only those that agree are asked.
  std::unordered_map<std::wstring, std::vector<const WinInput*>> seen;
  seen.reserve(paths.size());
  for (const std::string& path : paths) {
    std::unique_ptr<WinInput> file = OpenWinInput(path);
    std::wstring key = file->path().full;
    CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
    std::vector<const WinInput*>& alike = seen[std::move(key)];
    for (const WinInput* other : alike) {
      if (SameFile(file->path(), other->path())) Fail("listed twice:", path, ERROR_INVALID_PARAMETER);
    }
    alike.push_back(file.get());
    files.push_back(std::move(file));
  }
  return files;
}

std::unique_ptr<OutputFile> CreateWinOutput(const std::string& target) { return std::make_unique<WinOutput>(target); }

}  // namespace ostrel
