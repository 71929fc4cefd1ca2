#pragma once
// Sends stand-in items through the send handler with the real engine, in the
// build's Wine prefix, and shows what came out: what the recipient receives,
// what was left below the temporary directory, and whether every reference
// the handler took was given back.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/path.h"
#include "standin/mail_item.h"
#include "tests/support/temp_dir.h"

namespace pravel::test {

using standin::AttachmentData;
using standin::AttachmentKind;
using standin::Fault;
using standin::MailItem;

// An attachment as the recipient sees it.
struct Received {
  std::string displayName;
  std::string fileName;
  std::string content;
  bool operator==(const Received&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Received& r);

std::vector<Received> ReceivedBy(const MailItem* item);
// The item's attachments as they would be received, for comparing an item
// with itself before and after.
std::vector<Received> AsReceived(const std::vector<AttachmentData>& list);

class SendTest : public testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The settings key's values; nothing stores the value.
  void StoreArchiveType(std::optional<std::string> type);
  void StoreNote(std::optional<std::string> note);

  // Sends the item, with `cancel` as Outlook passes it in, and returns Cancel
  // as the handler left it. Checks that the handler released everything it
  // was handed and left no work folder behind.
  int16_t Send(MailItem* item, int16_t cancel = 0);

  // The work folders of sends since SetUp that are still there.
  std::vector<std::string> LeftWorkFolders() const;

  // For the checks by native tools after this program: writes what the
  // recipient of `item` receives into the case folder `name`, with the
  // archive's expected entries (name and content) beside it.
  void Publish(const MailItem* item, const std::string& name,
               const std::vector<std::pair<std::string, std::string>>& archiveEntries) const;

  // Source files for file-backed attachments.
  TempDir files;

 private:
  std::vector<std::string> foldersBefore_;
};

// Bytes that do not pack at all: an archive of them is larger than they are.
std::string Incompressible(size_t n);

// The folder of every work folder: <temp>\Ostrel\Gizmoras\Outlook Add-In\.
std::string WorkFolderParent();
// The names of the folders in `folder`.
std::vector<std::string> SubFolders(const std::string& folder);

}  // namespace pravel::test
