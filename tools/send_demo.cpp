// send_demo: sends files through the add-in's send handler in the Outlook
// stand-in and shows what the recipient receives.
//   send_demo [--type TYPE] [--note yes|no] [--received FOLDER] FILE|FOLDER...
// --type and --note store the setting first, as the options page would; a
// folder stands for the files in it. What the recipient receives is written
// to FOLDER (default: "received" in the current folder).
#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "OstrelAPI.h"
#include "list_files.h"
#include "mail_item.h"
#include "path.h"
#include "send_handler.h"
#include "settings.h"

namespace {

using pravel::standin::MailItem;

// An empty type or note means that the option was not given, and the stored setting stays as it
// is.
struct Options {
  std::string type;
  std::string note;
  std::string received = "received";
  std::vector<std::string> files;
};

int Usage() {
  std::fprintf(stderr, "usage: send_demo [--type TYPE] [--note yes|no] [--received FOLDER] FILE|FOLDER...\n");
  return 2;
}

bool IsFolder(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The call returns the length without the terminator when the path fits, the size needed when it
// does not, and 0 on failure. In the last two cases the path is kept as given.
std::string FullPath(const std::string& path) {
  char full[MAX_PATH];
  DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  return n && n < MAX_PATH ? std::string(full) : path;
}

// Adds one file, or a folder's files in sorted order, so that the attachments do not depend on the
// order of the listing. The order of the arguments themselves is kept.
void AddFiles(const std::string& path, std::vector<std::string>& files) {
  if (!IsFolder(path)) {
    files.push_back(FullPath(path));
    return;
  }
  std::vector<std::string> found = pravel::ListFiles(FullPath(path), "*.*", false);
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
}

void Store(const char* name, const std::string& value) {
  pravel::RegistryAccessor key = pravel::settings::Open(KEY_WRITE);
  key.WriteString(name, value);
}

std::string Stored(const char* name) {
  return pravel::settings::Open(KEY_READ).ReadString(name);
}

void PrintAttachments(const MailItem* item) {
  int position = 0;
  for (const auto& a : item->Attachments()) {
    std::printf("  %d  %-32s %-24s %10zu bytes\n", ++position, a.displayName.c_str(), a.fileName.c_str(),
                a.content.size());
  }
}

// Stores the given settings before the handler runs, then prints the same item before and after
// it, so that the two lists show what the handler changed.
int Run(const Options& options) {
  if (!options.type.empty()) Store(pravel::settings::kArchiveTypeValue, options.type);
  if (!options.note.empty()) Store(pravel::settings::kNoteValue, options.note);

  std::vector<std::string> files;
  for (const std::string& f : options.files) AddFiles(f, files);
  pravel::ComPtr<MailItem> item = MailItem::FromFiles(files);

  // Read back from the settings rather than taken from the options, so the line also tells the
  // values in force when no option was given.
  const std::string type = Stored(pravel::settings::kArchiveTypeValue);
  std::printf("Archive type \"%s\", note \"%s\"\n", type.c_str(),
              Stored(pravel::settings::kNoteValue).c_str());
  std::printf("Sending %zu attachments:\n", files.size());
  PrintAttachments(item.Get());

  // Starts as "do not cancel"; the handler sets it to stop the send. Then nothing is written to
  // the received folder and the exit code is 1.
  int16_t cancel = 0;
  pravel::HandleItemSend(item.Get(), cancel);
  if (cancel) {
    std::printf("The send was cancelled: the item stays unsent.\n");
    return 1;
  }
  std::printf("The recipient receives:\n");
  PrintAttachments(item.Get());
  const std::string received = pravel::AppendBackslash(FullPath(options.received));
  item->WriteReceived(received);
  std::printf("Received files: %s\n", received.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option counts only with an argument after it. In "send_demo a.txt --type" the last word
    // fails this test, falls to the next branch and ends in the usage text with exit code 2.
    if ((arg == "--type" || arg == "--note" || arg == "--received") && i + 1 < argc) {
      (arg == "--type" ? options.type : arg == "--note" ? options.note : options.received) = argv[++i];
    } else if (arg.rfind("--", 0) == 0) {
      return Usage();
    } else {
      options.files.push_back(arg);
    }
  }
  if (options.files.empty()) return Usage();

  if (FAILED(OleInitialize(nullptr))) return 3;
  // As the add-in object does for its lifetime.
  LoadPlugIns();
  // Stays 1 when Run throws, so an error ends with the same exit code as a cancelled send.
  int rc = 1;
  try {
    rc = Run(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "send_demo: %s\n", e.what());
  }
  // Run has returned or thrown by now and its reference to the item is gone, so the plug-ins and
  // then OLE are closed after its use of them.
  FreePlugIns();
  OleUninitialize();
  return rc;
}
