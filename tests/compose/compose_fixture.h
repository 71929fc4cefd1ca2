#pragma once
// The real add-in object connected to the stand-in's Application, as the
// Outlook a test names, with the real engine: messages written in compose
// windows, sent from them or with no window, and what each recipient
// receives. Tear-down disconnects and checks that the add-in lets go of
// everything it was lent: the Application, the windows, their bars and
// buttons, the Ribbon's controls, the items' objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostapi/AddInDesignerObjects_TLB.h"
#include "shared/win/com_ptr.h"
#include "standin/application.h"
#include "standin/mail_item.h"

namespace pravel::test {

using standin::Application;
using standin::CommandBarButton;
using standin::Inspector;
using standin::MailItem;
using standin::OutlookVersion;

// What a recipient sees of a message: its attachments' display names.
using Names = std::vector<std::string>;
inline const Names kAsItCame = {"a.txt", "b.doc"};
inline const Names kCompressed = {"Compressed Attachments"};

class ComposeTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Connects the add-in to the Application acting as `version`; as Outlook
  // 2007, the Ribbon then asks it for IRibbonExtensibility.
  void Connect(OutlookVersion version);
  void Disconnect();

  // The settings key's archive type.
  static void StoreArchiveType(const std::string& type);
  // The messages counted as left as they came.
  static uint64_t LeftAsTheyCame();

  // A message being written, as the Outlook of the Application answers,
  // with two attachments that the engine packs well and one recipient.
  ComPtr<MailItem> Message();
  // The add-in's buttons on a window's "Standard" bar.
  static std::vector<CommandBarButton*> Buttons(const Inspector& window);
  // How many of the log's entries are `call`.
  size_t CallsOf(const std::string& call) const;

  Application app;
  ComPtr<IUnknown> object;
  ComPtr<IDTExtensibility2> addIn;
};

}  // namespace pravel::test
