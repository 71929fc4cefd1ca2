// bench-send.exe: times a whole send through the send handler in the Outlook
// stand-in, against the engine alone on the same files and against copying
// them, inside one process (Wine's start-up is not counted).
//   bench-send.exe [--linked] [--rounds R] @LIST
// LIST holds one file path per line. Without --linked the attachments are
// held by the item as Outlook holds attached files (saved with SaveAsFile);
// with it they are linked to the files (PathName). Each round prints
//   send_ms=... engine_ms=... copy_ms=...
// The archive type is ZIP with the note, as the add-in is installed.
#include <windows.h>
#include <ole2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "addin/send_handler.h"
#include "hostapi/OstrelAPI.h"
#include "shared/list_files.h"
#include "shared/settings.h"
#include "shared/text/comma_text.h"
#include "standin/mail_item.h"

namespace {

using pravel::standin::AttachmentKind;
using pravel::standin::MailItem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A fresh folder below the temporary directory, removed with what it holds.
class Scratch {
 public:
  Scratch() {
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, temp);
    path_ = std::string(temp) + "bench-send-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(path_.c_str(), nullptr);
  }
  ~Scratch() {
    // The copies keep the read-only attribute of the corpus' files, which
    // would stop them from going and the next round's copies from being made.
    for (const std::string& f : pravel::ListFiles(path_, "*.*", false)) {
      SetFileAttributesA(f.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(f.c_str());
    }
    RemoveDirectoryA(path_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

int Run(bool linked, int rounds, const std::vector<std::string>& files) {
  {
    pravel::RegistryAccessor key = pravel::settings::Open(KEY_WRITE);
    key.WriteString(pravel::settings::kArchiveTypeValue, "ZIP");
    key.WriteString(pravel::settings::kNoteValue, "yes");
  }
  const std::string list = pravel::WriteCommaText(files);
  for (int round = 0; round < rounds; ++round) {
    pravel::ComPtr<MailItem> item =
        MailItem::FromFiles(files, linked ? AttachmentKind::FileBacked : AttachmentKind::ContentOnly);
    int16_t cancel = 0;
    auto start = Clock::now();
    pravel::HandleItemSend(item.Get(), cancel);
    const double send = Since(start);
    bool archived = false;
    for (const auto& a : item->Attachments()) archived |= a.fileName == "attachment.ZIP";
    if (cancel || !archived) {
      std::fprintf(stderr, "bench-send: the send made no archive\n");
      return 1;
    }
    item.Reset();

    Scratch scratch;
    const std::string archive = scratch.path() + "attachment.ZIP";
    start = Clock::now();
    const int32_t merged = CreateMergedArchive(archive.c_str(), 0, list.c_str(), "Shell");
    const double engine = Since(start);
    if (!merged) {
      std::fprintf(stderr, "bench-send: the engine made no archive\n");
      return 1;
    }
    DeleteFileA(archive.c_str());

    start = Clock::now();
    for (const std::string& f : files) {
      const std::string name = f.substr(f.find_last_of("\\/:") + 1);
      CopyFileA(f.c_str(), (scratch.path() + name).c_str(), FALSE);
    }
    const double copy = Since(start);
    std::printf("send_ms=%.3f engine_ms=%.3f copy_ms=%.3f\n", send, engine, copy);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool linked = false;
  int rounds = 1;
  std::string listFile;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--linked")) {
      linked = true;
    } else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (argv[i][0] == '@') {
      listFile = argv[i] + 1;
    } else {
      std::fprintf(stderr, "usage: bench-send [--linked] [--rounds R] @LIST\n");
      return 2;
    }
  }
  std::vector<std::string> files;
  std::ifstream in(listFile);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) files.push_back(line);
  }
  if (files.empty()) return 2;
  if (FAILED(OleInitialize(nullptr))) return 3;
  LoadPlugIns();  // as the add-in object does for its lifetime
  int rc = 1;
  try {
    rc = Run(linked, rounds, files);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-send: %s\n", e.what());
  }
  FreePlugIns();
  OleUninitialize();
  return rc;
}
