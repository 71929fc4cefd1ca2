// Each setting in its four layers, through the whole connection: the
// stand-in's Application raises ItemSend at the add-in object with the real
// engine, and what the item carries afterwards shows which layer decided.
// The machine's default alone is how every machine that ran an earlier
// version keeps its settings: those send as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/pravel.h"
#include "shared/settings.h"
#include "shared/statistics.h"
#include "standin/application.h"
#include "standin/mail_item.h"
#include "tests/support/registry_util.h"
#include "tests/support/settings_layers.h"

namespace pravel {
namespace {

using Names = std::vector<std::string>;
using test::kNumber;
using test::Layers;
using test::Text;

// Bytes that do not pack: an archive of them saves nothing.
std::string Noise(size_t n) {
  // A linear congruential generator with a fixed seed, so every run gets the same bytes and the
  // same saving.
  std::string bytes(n, '\0');
  uint32_t state = 12345;
  for (char& c : bytes) {
    // Unsigned arithmetic wraps modulo 2 to the 32nd, which is well defined. From 12345 the first
    // step gives 3554416254.
    state = state * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods and would pack; the top eight do
    // not. The first state, 3554416254, gives the byte 211.
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

// Ten kilobytes that the archive makes about a sixth smaller.
standin::MailItem* AddAttachments(standin::MailItem* item) {
  // The 2000 equal bytes shrink to almost nothing while the 8000 noise bytes stay. The saving is
  // thus just under 2000 of 10000, well below a minimum of 50 and above one of 5. Changing either
  // size can turn the expected results of the saving and size cases.
  item->AddContent("a.txt", std::string(2000, 'a'));
  item->AddContent("noise.bin", Noise(8000));
  return item;
}

const Names kZip = {"attachment.ZIP"};
const Names kTar = {"attachment.TAR"};
const Names kTgz = {"attachment.TGZ"};
// The note stands before the archive. Names are compared in order, so the position matters here
// and in kTxtStays.
const Names kWithNote = {"attachment.html", "attachment.ZIP"};
const Names kAsItCame = {"a.txt", "noise.bin"};
const Names kTxtStays = {"attachment.ZIP", "a.txt"};

// One setting under test, what its layers hold and the file names expected after the send. The
// other settings are stored in no layer and take their defaults.
struct Case {
  const char* what;
  // Gives the registry value name that the layers are stored under.
  const settings::Value* value;
  Layers layers;
  Names onTheItem;
};

// Layers given without names run in order of precedence: machine policy, user policy, user,
// machine. A layer decides only if its value is usable; a number, or text the setting cannot
// accept, passes to the next. With a number in both policies, TGZ for the user and TAR for the
// machine, the user's TGZ decides. The type's spelling is kept in the file name, so tgz gives
// attachment.tgz.
const Case kCases[] = {
    {"archive type in no layer", &settings::kArchiveType, {}, kZip},
    {"archive type: the machine's only", &settings::kArchiveType, {.machine = Text("TAR")}, kTar},
    {"archive type: the user's only", &settings::kArchiveType, {.user = Text("TGZ")}, kTgz},
    {"archive type: the machine's policy only", &settings::kArchiveType, {.machinePolicy = Text("TAR")}, kTar},
    {"archive type: the user's policy only", &settings::kArchiveType, {.userPolicy = Text("TGZ")}, kTgz},
    {"archive type: the machine's policy over all", &settings::kArchiveType,
     {Text("TAR"), Text("TGZ"), Text("ZIP"), Text("Don't compress")}, kTar},
    {"archive type: the user's policy over the user's over the machine's", &settings::kArchiveType,
     {.userPolicy = Text("TGZ"), .user = Text("TAR"), .machine = Text("Don't compress")}, kTgz},
    {"archive type: the user's over the machine's", &settings::kArchiveType,
     {.user = Text("tgz"), .machine = Text("TAR")}, {"attachment.tgz"}},
    {"archive type: a policy switches compressing off", &settings::kArchiveType,
     {.machinePolicy = Text("Don't compress"), .user = Text("TGZ")}, kAsItCame},
    {"archive type: numbers pass to the next layer", &settings::kArchiveType,
     {kNumber, kNumber, Text("TGZ"), Text("TAR")}, kTgz},
    {"archive type: a number in the user's passes to the machine's", &settings::kArchiveType,
     {.user = kNumber, .machine = Text("TAR")}, kTar},

    {"note in no layer", &settings::kNote, {}, kZip},
    {"note: the machine's only", &settings::kNote, {.machine = Text("yes")}, kWithNote},
    {"note: the user's only", &settings::kNote, {.user = Text("yes")}, kWithNote},
    {"note: a policy only", &settings::kNote, {.userPolicy = Text("yes")}, kWithNote},
    {"note: the policy over the user's over the machine's", &settings::kNote,
     {.machinePolicy = Text("no"), .user = Text("yes"), .machine = Text("yes")}, kZip},
    {"note: the user's over the machine's", &settings::kNote, {.user = Text("no"), .machine = Text("yes")}, kZip},
    {"note: a number in a policy passes to the user's", &settings::kNote,
     {.machinePolicy = kNumber, .user = Text("yes"), .machine = Text("no")}, kWithNote},

    {"minimum saving in no layer", &settings::kMinSaving, {}, kZip},
    {"minimum saving: the machine's only", &settings::kMinSaving, {.machine = Text("50")}, kAsItCame},
    {"minimum saving: the user's only", &settings::kMinSaving, {.user = Text("50")}, kAsItCame},
    {"minimum saving: a policy only", &settings::kMinSaving, {.machinePolicy = Text("50")}, kAsItCame},
    {"minimum saving: the policy over the user's over the machine's", &settings::kMinSaving,
     {.userPolicy = Text("0"), .user = Text("50"), .machine = Text("50")}, kZip},
    {"minimum saving: the user's over the machine's", &settings::kMinSaving,
     {.user = Text("5"), .machine = Text("50")}, kZip},
    {"minimum saving: one out of range passes to the next", &settings::kMinSaving,
     {.machinePolicy = Text("95"), .user = Text("50")}, kAsItCame},
    {"minimum saving: words in the user's pass to the machine's", &settings::kMinSaving,
     {.user = Text("fifty"), .machine = Text("50")}, kAsItCame},

    {"minimum size in no layer", &settings::kMinSize, {}, kZip},
    {"minimum size: the machine's only", &settings::kMinSize, {.machine = Text("20")}, kAsItCame},
    {"minimum size: the user's only", &settings::kMinSize, {.user = Text("20")}, kAsItCame},
    {"minimum size: a policy only", &settings::kMinSize, {.userPolicy = Text("20")}, kAsItCame},
    {"minimum size: the policy over the user's over the machine's", &settings::kMinSize,
     {.machinePolicy = Text("1"), .user = Text("20"), .machine = Text("20")}, kZip},
    {"minimum size: a number in a policy passes to the user's", &settings::kMinSize,
     {.userPolicy = kNumber, .user = Text("20")}, kAsItCame},

    {"never in no layer", &settings::kNever, {}, kZip},
    {"never: the machine's only", &settings::kNever, {.machine = Text("txt")}, kTxtStays},
    {"never: the user's only", &settings::kNever, {.user = Text(".TXT")}, kTxtStays},
    {"never: a policy only", &settings::kNever, {.machinePolicy = Text("txt")}, kTxtStays},
    {"never: an empty policy over the user's over the machine's", &settings::kNever,
     {.userPolicy = Text(""), .user = Text("txt"), .machine = Text("txt")}, kZip},
    {"never: the user's empty list over the machine's", &settings::kNever,
     {.user = Text(""), .machine = Text("txt")}, kZip},
    {"never: a number in the user's passes to the machine's", &settings::kNever,
     {.user = kNumber, .machine = Text("txt")}, kTxtStays},
};

// One connection serves the whole table. The add-in connects before any case is stored, so the
// cases also show that settings are read at each send and not kept from connecting.
class SettingsLayersThroughTheConnection : public testing::Test {
 protected:
  void SetUp() override {
    object = TPravel::Create();
    object->QueryInterface(IID_IDTExtensibility2, reinterpret_cast<void**>(addIn.Put()));
    ASSERT_TRUE(addIn);
    ASSERT_EQ(addIn->OnConnection(app.Dispatch(), 0, nullptr, nullptr), S_OK);
  }
  void TearDown() override {
    addIn.Reset();
    object.Reset();
    // The settings of the last case are still stored at this point and would otherwise reach the
    // next test.
    test::DeleteSettings();
    test::DeleteTree(HKEY_CURRENT_USER, statistics::kKeyPath);
  }

  standin::Application app;
  ComPtr<IUnknown> object;
  ComPtr<IDTExtensibility2> addIn;
};

TEST_F(SettingsLayersThroughTheConnection, EachValueInEachLayerDecidesTheSend) {
  for (const Case& c : kCases) {
    // Names the case in a failure message. The checks in the loop are EXPECTs, so one bad case
    // does not hide those after it.
    SCOPED_TRACE(c.what);
    // Removes the layers of the case before. StoreLayers would otherwise add to them, and a
    // leftover policy could decide this case.
    test::DeleteSettings();
    test::StoreLayers(c.value->name, c.layers);
    auto item = standin::MailItem::Create();
    AddAttachments(item.Get());
    // The item leaves in each case. A setting that prevents compressing changes what it carries,
    // not whether it is sent.
    EXPECT_TRUE(app.Send(item.Get()));
    Names names;
    // Takes the file names and not the display names, because only the file name shows the archive
    // type.
    for (const standin::AttachmentData& a : item->Attachments()) names.push_back(a.fileName);
    EXPECT_EQ(names, c.onTheItem);
  }
}

}  // namespace
}  // namespace pravel
