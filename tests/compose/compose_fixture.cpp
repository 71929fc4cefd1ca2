/*
 * Puts the settings and statistics into a known state, then connects and disconnects a real add-in
 * object the way Outlook would. SetUp does not connect, so each test picks its version and moment
 * through Connect. TearDown disconnects before it looks at the reference counts, which must then
 * be zero.
 */
#include "tests/compose/compose_fixture.h"

#include <algorithm>

#include "addin/pravel.h"
#include "shared/settings.h"
#include "shared/statistics.h"
#include "tests/support/registry_util.h"

namespace pravel::test {

void ComposeTest::SetUp() {
  DeleteSettings();
  StoreArchiveType("ZIP");
  SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, settings::kNoteValue, settings::kNoteOff);
  statistics::Reset();
}

void ComposeTest::TearDown() {
  Disconnect();
  EXPECT_EQ(app.References(), 0);
  EXPECT_EQ(app.WindowReferences(), 0);
  DeleteSettings();
  statistics::Reset();
}

// The version is set first, since OnConnection is handed an Application already acting as it. When
// connected, call Disconnect before this: object and addIn are simply replaced here, with no
// OnDisconnection.
void ComposeTest::Connect(OutlookVersion version) {
  app.ActAs(version);
  object = TPravel::Create();
  addIn = ComPtr<IDTExtensibility2>::Query(object.Get(), IID_IDTExtensibility2);
  ASSERT_TRUE(addIn);
  ASSERT_EQ(addIn->OnConnection(app.Dispatch(), ext_cm_Startup, nullptr, nullptr), S_OK);
  if (version == OutlookVersion::k2007) {
    ASSERT_TRUE(app.Ribbon().Connect(object.Get(), "PvOutlook.Pravel"));
  }
}

// Does nothing when not connected, so TearDown may follow a test that has already disconnected.
// The add-in hears OnDisconnection while all references still stand; only then are they dropped.
void ComposeTest::Disconnect() {
  if (!addIn) return;
  EXPECT_EQ(addIn->OnDisconnection(ext_dm_HostShutdown, nullptr), S_OK);
  app.Ribbon().Disconnect("PvOutlook.Pravel");
  addIn.Reset();
  object.Reset();
}

void ComposeTest::StoreArchiveType(const std::string& type) {
  SetString(HKEY_LOCAL_MACHINE, settings::kKeyPath, settings::kArchiveTypeValue, type);
}

uint64_t ComposeTest::LeftAsTheyCame() { return statistics::Read().leftAsTheyCame; }

ComPtr<MailItem> ComposeTest::Message() {
  ComPtr<MailItem> item = MailItem::Create();
  // Takes the Application's version at this moment, so ActAs or Connect has to come first.
  item->ActAs(app.Version());
  item->AddContent("a.txt", std::string(4000, 'a'));
  item->AddContent("b.doc", std::string(4000, 'b'));
  item->AddRecipient({.address = "ann@example.com"});
  return item;
}

std::vector<CommandBarButton*> ComposeTest::Buttons(const Inspector& window) {
  std::vector<CommandBarButton*> ours;
  for (CommandBarButton* b : window.Buttons()) {
    if (b->Caption() == "Compress Attachments") ours.push_back(b);
  }
  return ours;
}

size_t ComposeTest::CallsOf(const std::string& call) const {
  return static_cast<size_t>(std::count(app.Calls().begin(), app.Calls().end(), call));
}

}  // namespace pravel::test
