#include "dll/win_files.h"

#include <windows.h>

#include <utility>

#include "archive/sync.h"
#include "win/utf8.h"
#include "win/handles.h"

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

std::wstring Wide(const std::string& path) { return pravel::Utf8ToWide(path); }

// Folders do not open this way (that takes FILE_FLAG_BACKUP_SEMANTICS), and
// devices and pipes are not disk files.
pravel::FileHandle OpenForReading(const std::string& path) {
  pravel::FileHandle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) Fail("cannot open", path);
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) Fail("not a regular file:", path, ERROR_INVALID_PARAMETER);
  return file;
}

class WinReader final : public Reader {
 public:
  WinReader(pravel::FileHandle file, std::string path) : file_(std::move(file)), path_(std::move(path)) {}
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
  WinInput(std::string path, uint64_t size, int64_t mtime)
      : InputFile(ArchiveName(path), size, mtime), path_(std::move(path)) {}
  std::unique_ptr<Reader> Open() const override { return std::make_unique<WinReader>(OpenForReading(path_), path_); }

 private:
  std::string path_;
};

class WinOutput final : public OutputFile {
 public:
  explicit WinOutput(std::string target) : target_(std::move(target)) {
    // A folder at the target would refuse the archive only at the end.
    const DWORD existing = GetFileAttributesW(Wide(target_).c_str());
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY))
      Fail("cannot replace the folder", target_, ERROR_ACCESS_DENIED);
    const std::wstring folder = Wide(target_.substr(0, target_.size() - ArchiveName(target_).size()));
    wchar_t temp[MAX_PATH];
    if (!GetTempFileNameW(folder.empty() ? L"." : folder.c_str(), L"ost", 0, temp))
      Fail("cannot create a file beside", target_);
    temp_ = temp;
    file_ = pravel::FileHandle(
        CreateFileW(temp, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_) {
      // The cause first: deleting the file sets an error of its own.
      const DWORD error = GetLastError();
      DeleteFileW(temp_.c_str());
      Fail("cannot open", pravel::WideToUtf8(temp_), error);
    }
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
    const DWORD attributes = GetFileAttributesW(Wide(target_).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
      Fail("cannot replace the read-only", target_, ERROR_ACCESS_DENIED);
    if (!MoveFileExW(temp_.c_str(), Wide(target_).c_str(), MOVEFILE_REPLACE_EXISTING)) Fail("cannot replace", target_);
    committed_ = true;
  }

 private:
  std::string target_;
  std::wstring temp_;
  pravel::FileHandle file_;
  bool committed_ = false;
};

// Whether two paths that differ at most in letter case name one file. Case
// decides on some volumes (Wine's view of a Unix folder holds "Label.html"
// and "label.html" side by side), so the files themselves are asked.
bool SameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION x, y;
  const pravel::FileHandle first = OpenForReading(a), second = OpenForReading(b);
  if (!GetFileInformationByHandle(first.Get(), &x) || !GetFileInformationByHandle(second.Get(), &y))
    Fail("cannot examine", a);
  return x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
         x.nFileIndexLow == y.nFileIndexLow;
}

}  // namespace


std::string ArchiveName(const std::string& path) {
  // In UTF-8 no byte of a longer character is a separator.
  const size_t separator = path.find_last_of("\\:/");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::unique_ptr<InputFile> OpenWinInput(const std::string& path) {
  // Size and time by name: opening a file costs several times as much (much
  // more under Wine), and it is opened anyway when it is read, which also
  // refuses what is not a disk file.
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) Fail("cannot open", path);
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) Fail("not a regular file:", path, ERROR_INVALID_PARAMETER);
  LARGE_INTEGER size;
  FILETIME written = data.ftLastWriteTime;
  size.LowPart = data.nFileSizeLow;
  size.HighPart = static_cast<LONG>(data.nFileSizeHigh);
  // A link's own attributes say nothing of the file it leads to: ask the file.
  if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    pravel::FileHandle file = OpenForReading(path);
    if (!GetFileSizeEx(file.Get(), &size) || !GetFileTime(file.Get(), nullptr, nullptr, &written))
      Fail("cannot examine", path);
  }
  return std::make_unique<WinInput>(path, static_cast<uint64_t>(size.QuadPart), UnixTime(written));
}

FileList OpenWinInputs(const std::vector<std::string>& paths) {
  FileList files;
  // Each path with its full form in upper case: two paths that differ there
  // are two files.
  std::vector<std::pair<std::wstring, const std::string*>> seen;
  for (const std::string& path : paths) {
    files.push_back(OpenWinInput(path));
    const std::wstring wide = Wide(path);
    wchar_t full[MAX_PATH];
    const DWORD n = GetFullPathNameW(wide.c_str(), MAX_PATH, full, nullptr);
    std::wstring key = n && n < MAX_PATH ? std::wstring(full, n) : wide;
    CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
    for (const auto& [other, otherPath] : seen) {
      if (other == key && SameFile(path, *otherPath)) Fail("listed twice:", path, ERROR_INVALID_PARAMETER);
    }
    seen.emplace_back(std::move(key), &path);
  }
  return files;
}

std::unique_ptr<OutputFile> CreateWinOutput(const std::string& target) { return std::make_unique<WinOutput>(target); }

}  // namespace ostrel
