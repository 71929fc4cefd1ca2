// A send through the whole connection: the stand-in's Application raises
// ItemSend at its connection point, the add-in object's sink runs the send
// handler with the real engine, and Cancel goes back to the Application.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "addin/pravel.h"
#include "shared/settings.h"
#include "standin/application.h"
#include "standin/mail_item.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/registry_util.h"
#include "tests/support/temp_dir.h"

namespace pravel {
namespace {

// The tests compare the whole text, so the line breaks count too: they are bare carriage returns,
// two after the first sentence and one between the steps.
constexpr char kInvalidTypeMessage[] =
    "Attachments to this message cannot be compressed, because you have not chosen a valid archive type:"
    "\r\r1. Click the Tools menu, and choose Options,\r2. Select the Pravel tab, and choose an available "
    "archive type.";

// The names shown on the item before and after compressing: two files go in and a single archive
// replaces both.
const std::vector<std::string> kUnchanged = {"a.txt", "b.doc"};
const std::vector<std::string> kCompressed = {"Compressed Attachments"};

// Each test starts connected, with a valid type stored and two compressible attachments on the
// item.
class SendThroughTheConnection : public testing::Test {
 protected:
  void SetUp() override {
    test::DeleteSettings();
    SetArchiveType("ZIP");
    // Without this a note could travel beside the archive, and the item would no longer carry the
    // single name in kCompressed.
    test::SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, settings::kNoteValue, settings::kNoteOff);
    item->AddContent("a.txt", "alpha alpha alpha alpha");
    item->AddContent("b.doc", "bravo bravo bravo bravo");
    object = TPravel::Create();
    object->QueryInterface(IID_IDTExtensibility2, reinterpret_cast<void**>(addIn.Put()));
    // The result of the query above is not looked at; this catches a refusal. A failed ASSERT in
    // SetUp keeps the test body from running.
    ASSERT_TRUE(addIn);
    ASSERT_EQ(addIn->OnConnection(app.Dispatch(), 0, nullptr, nullptr), S_OK);
  }
  void TearDown() override {
    addIn.Reset();
    object.Reset();
    // Checked after the release, so a reference leaked to the Application or to any part of the
    // item fails each test, also those that never disconnect.
    EXPECT_EQ(app.References(), 0);
    EXPECT_EQ(item->LiveObjects(), 0);
    test::DeleteSettings();
  }

  // Writes the machine's value. A test can call it after connecting, since the type is read anew
  // for each send.
  static void SetArchiveType(const std::string& type) {
    test::SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, settings::kArchiveTypeValue, type);
  }

  standin::Application app;
  ComPtr<standin::MailItem> item = standin::MailItem::Create();
  ComPtr<IUnknown> object;
  ComPtr<IDTExtensibility2> addIn;
};

// Where the received item goes for the check of the archive by an independent
// tool; CTest names it as a Unix path below drive Z:.
std::string ReceivedFolder() {
  // getenv gives null for an unset variable. The path is then empty, and the caller neither clears
  // nor writes a folder.
  const char* folder = std::getenv("PRAVEL_CONNECT_RECEIVED");
  std::string path = folder ? folder : "";
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

TEST_F(SendThroughTheConnection, ItemSendCompressesTheItemAndItLeaves) {
  const std::string received = ReceivedFolder();
  // Clears what an earlier run left, so that the independent check cannot pass on an old archive.
  if (!received.empty()) test::RemoveTree(received);
  EXPECT_TRUE(app.Send(item.Get()));
  ASSERT_EQ(app.Outbox().size(), 1u);
  EXPECT_EQ(item->DisplayNames(), kCompressed);
  EXPECT_EQ(item->Attachments()[0].fileName, "attachment.ZIP");
  if (!received.empty()) item->WriteReceived(received);
}

TEST_F(SendThroughTheConnection, CancelComesBackAsItWentWhenTheHandlerLeavesIt) {
  // Both values are tried because a handler that always wrote VARIANT_FALSE would pass with the
  // first alone. A cancel already set does not stop the compressing either.
  for (VARIANT_BOOL passed : {VARIANT_FALSE, VARIANT_TRUE}) {
    auto each = standin::MailItem::Create();
    each->AddContent("c.txt", "charlie charlie");
    VARIANT_BOOL cancel = passed;
    EXPECT_EQ(app.ItemSend(each.Get(), cancel), S_OK);
    EXPECT_EQ(cancel, passed);
    EXPECT_EQ(each->DisplayNames(), kCompressed);
  }
}

TEST_F(SendThroughTheConnection, AnInvalidTypeSetsCancelAndTheItemStaysUnsentAndUnchanged) {
  test::MessageBoxWatcher boxes("Pravel Add-In");
  SetArchiveType("NOSUCH");
  VARIANT_BOOL cancel = VARIANT_FALSE;
  EXPECT_EQ(app.ItemSend(item.Get(), cancel), S_OK);
  EXPECT_EQ(cancel, VARIANT_TRUE);
  EXPECT_FALSE(app.Send(item.Get()));
  EXPECT_TRUE(app.Outbox().empty());
  EXPECT_EQ(item->DisplayNames(), kUnchanged);
  // The box appears twice, once for the direct ItemSend and once for the event raised within Send.
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kInvalidTypeMessage, kInvalidTypeMessage}));
}

TEST_F(SendThroughTheConnection, AfterDisconnectionAnItemLeavesUntouched) {
  test::MessageBoxWatcher boxes("Pravel Add-In");
  ASSERT_EQ(addIn->OnDisconnection(0, nullptr), S_OK);
  EXPECT_TRUE(app.Send(item.Get()));
  EXPECT_EQ(item->DisplayNames(), kUnchanged);
  // Not even an invalid type is noticed.
  SetArchiveType("NOSUCH");
  // With a live handler this type would cancel the send and show a box, so a send without either
  // proves that no handler ran.
  EXPECT_TRUE(app.Send(item.Get()));
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(SendThroughTheConnection, AfterReleaseWithoutDisconnectionAnItemLeavesUntouched) {
  addIn.Reset();
  object.Reset();
  EXPECT_EQ(app.Events().Connections(), 0u);
  EXPECT_TRUE(app.Send(item.Get()));
  EXPECT_EQ(item->DisplayNames(), kUnchanged);
}

TEST_F(SendThroughTheConnection, ASinkLeftBehindByAFailedUnadviseSendsAsItCame) {
  test::MessageBoxWatcher boxes("Pravel Add-In");
  // Ends the connection from SetUp while Unadvise still works. Otherwise two sinks would be left
  // behind and the count below would not be 1.
  ASSERT_EQ(addIn->OnDisconnection(0, nullptr), S_OK);
  app.Events().FailUnadvise(E_FAIL);
  ASSERT_EQ(addIn->OnConnection(app.Dispatch(), 0, nullptr, nullptr), S_OK);
  ASSERT_EQ(addIn->OnDisconnection(0, nullptr), S_OK);
  ASSERT_EQ(app.Events().Connections(), 1u);

  EXPECT_TRUE(app.Send(item.Get()));
  EXPECT_EQ(item->DisplayNames(), kUnchanged);
  SetArchiveType("NOSUCH");
  VARIANT_BOOL cancel = VARIANT_FALSE;
  EXPECT_EQ(app.ItemSend(item.Get(), cancel), S_OK);
  // NOSUCH would set Cancel if the sink still reached the handler, so an unchanged value shows
  // that it does not.
  EXPECT_EQ(cancel, VARIANT_FALSE);
  EXPECT_TRUE(boxes.Texts().empty());
}

}  // namespace
}  // namespace pravel
