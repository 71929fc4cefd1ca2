/*
 * Prepares the settings and plug-ins for send tests, runs single sends and checks what each one
 * leaves behind. The plug-ins stay loaded for a whole suite, while SetUp clears the settings and
 * notes which work folders already exist; Send compares against that list afterwards, so folders
 * left by something else do not fail a test. Publish hands results to the native checks through
 * the folder named in PRAVEL_RECEIVED, the same one SetUpTestSuite clears, and both skip that work
 * when the variable is unset.
 */
#include "tests/send/send_fixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>

#include "addin/send_handler.h"
#include "hostapi/OstrelAPI.h"
#include "shared/path.h"
#include "shared/settings.h"
#include "tests/support/registry_util.h"

namespace pravel::test {
namespace {

// Where this program leaves its cases for the native checks: the Unix folder
// in PRAVEL_RECEIVED, reached through Wine's Z: drive.
std::optional<std::string> ReceivedRoot() {
  const char* unix = std::getenv("PRAVEL_RECEIVED");
  // An empty value counts as unset. It would otherwise yield the root of drive Z:, which
  // SetUpTestSuite would then remove as old results.
  if (!unix || !*unix) return std::nullopt;
  std::string path = std::string("Z:") + unix;
  std::replace(path.begin(), path.end(), '/', '\\');
  return AppendBackslash(path);
}

std::string Hex(const std::string& bytes) {
  std::string hex;
  char pair[3];
  // The bytes are read as unsigned because a negative char would widen to eight hex digits, of
  // which the buffer keeps the first two: 0xCD would come out as "ff".
  for (unsigned char c : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", c);
    hex += pair;
  }
  return hex;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Received& r) {
  return out << "{\"" << r.displayName << "\", \"" << r.fileName << "\", " << r.content.size() << " bytes}";
}

std::vector<Received> AsReceived(const std::vector<AttachmentData>& list) {
  std::vector<Received> received;
  for (const AttachmentData& a : list) received.push_back({a.displayName, a.fileName, a.content});
  return received;
}

std::vector<Received> ReceivedBy(const MailItem* item) { return AsReceived(item->Attachments()); }

std::string WorkFolderParent() {
  char temp[MAX_PATH + 1] = {};
  GetTempPathA(MAX_PATH, temp);
  return AppendBackslash(temp) + "Ostrel\\Gizmoras\\Outlook Add-In\\";
}

std::vector<std::string> SubFolders(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((AppendBackslash(folder) + "*").c_str(), &entry);
  // A folder that does not exist gives the same empty list as one without subfolders.
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && std::strcmp(entry.cFileName, ".") &&
        std::strcmp(entry.cFileName, ".."))
      names.push_back(entry.cFileName);
  } while (FindNextFileA(search, &entry));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

void SendTest::SetUpTestSuite() {
  // As the add-in object does when Outlook creates it.
  LoadPlugIns();
  // What an earlier run left goes once, before the first suite of this run.
  static bool cleared = false;
  if (auto root = ReceivedRoot(); root && !cleared) RemoveTree(*root);
  cleared = true;
}

void SendTest::TearDownTestSuite() { FreePlugIns(); }

void SendTest::SetUp() {
  DeleteSettings();
  foldersBefore_ = SubFolders(WorkFolderParent());
}

void SendTest::TearDown() { DeleteSettings(); }

void SendTest::StoreArchiveType(std::optional<std::string> type) {
  // Without a type the value stays missing, which is a different case from storing an empty
  // string.
  if (type) SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, "", *type);
}

void SendTest::StoreNote(std::optional<std::string> note) {
  if (note) SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, "note", *note);
}

int16_t SendTest::Send(MailItem* item, int16_t cancel) {
  // The count is compared with its own earlier value, since the caller holds references too. The
  // item must not be null here.
  const ULONG refs = item->RefCount();
  HandleItemSend(item, cancel);
  EXPECT_EQ(item->RefCount(), refs) << "references to the item kept or released too often";
  EXPECT_EQ(item->LiveObjects(), 0) << "attachment objects still held";
  EXPECT_EQ(LeftWorkFolders(), std::vector<std::string>{});
  return cancel;
}

std::vector<std::string> SendTest::LeftWorkFolders() const {
  std::vector<std::string> left;
  for (const std::string& name : SubFolders(WorkFolderParent())) {
    if (std::find(foldersBefore_.begin(), foldersBefore_.end(), name) == foldersBefore_.end())
      left.push_back(name);
  }
  return left;
}

std::string Incompressible(size_t n) {
  std::string bytes(n, '\0');
  uint32_t x = 2463534242u;
  // The xorshift state must start non-zero, as zero would stay zero. The fixed start gives the
  // same bytes on each run.
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return bytes;
}

void SendTest::Publish(const MailItem* item, const std::string& name,
                       const std::vector<std::pair<std::string, std::string>>& archiveEntries) const {
  auto root = ReceivedRoot();
  if (!root) return;
  CreateDirectoryA(root->c_str(), nullptr);
  const std::string folder = *root + name + "\\";
  item->WriteReceived(folder);
  std::string expected;
  // One line per entry, such as "a.txt", a tab and "616c706861" for "alpha". Hex keeps tabs and
  // line breaks in the content from splitting a line.
  for (const auto& [entry, content] : archiveEntries) expected += entry + "\t" + Hex(content) + "\n";
  std::ofstream(folder + "expected.txt", std::ios::binary) << expected;
}

}  // namespace pravel::test
