// OutlookStandIn.exe: the stand-in as Outlook, from a command line. It starts
// as Outlook starts (the add-ins of Outlook's lists loaded through COM and
// connected), opens the options dialog for a person to use (--options),
// sends a message with the given files and writes what the recipient
// receives into a folder, and quits as Outlook quits. It knows the add-ins
// only through the registry and COM.
//   OutlookStandIn [--options] [--received FOLDER] [--body HTMLFILE]
//                  [--outlook 2000|2002|2007] [--to ADDRESS]... [--as-is]
//                  [FILE|FOLDER...]
// A folder stands for the files directly in it, by name. Without
// --received, what the recipient receives goes to "received" in the current
// folder. --body makes the message an HTML one with that file's text (UTF-8)
// as its body; --outlook sets which Outlook the stand-in and the message
// answer as (2007, with the Ribbon and PropertyAccessor, unless told); --to
// adds a recipient (To, SMTP). Without --as-is the message is sent as a
// script sends one, with no window; with it, the message is opened in a
// compose window, the "Compress Attachments" control that an add-in put there
// is clicked, its caption and state shown before and after, and the message
// is sent from the window. Names may be in any script: the command line is
// read as UTF-16, and everything printed is UTF-8. Exit codes: 0 done, 1 the
// send was cancelled or what was received could not be written, 2 wrong
// arguments, 3 COM cannot start.
#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <shellapi.h>

#include "hostapi/Office_TLB.h"
#include "shared/path.h"
#include "shared/win/ansi.h"
#include "shared/win/handles.h"
#include "shared/win/utf8.h"
#include "standin/item_files.h"
#include "standin/mail_item.h"
#include "standin/outlook.h"

namespace {

using pravel::standin::CommandBarButton;
using pravel::standin::Inspector;
using pravel::standin::LoadedAddIn;
using pravel::standin::MailItem;
using pravel::standin::Outlook;
using pravel::standin::OutlookVersion;
using pravel::standin::RibbonWindowControl;

// The control a user looks for on the compose window.
constexpr char kCompressCaption[] = "Compress Attachments";

struct Options {
  bool options = false;
  bool asIs = false;
  std::string received = "received";
  std::string body;
  OutlookVersion version = OutlookVersion::k2007;
  std::vector<std::string> to;
  std::vector<std::string> paths;
};

int Usage() {
  std::fprintf(stderr,
               "usage: OutlookStandIn [--options] [--received FOLDER] [--body HTMLFILE] [--outlook 2000|2002|2007] "
               "[--to ADDRESS]... [--as-is] [FILE|FOLDER...]\n");
  return 2;
}

// Paths are UTF-8.
std::string FullPath(const std::string& path) {
  wchar_t full[MAX_PATH];
  DWORD n = GetFullPathNameW(pravel::Utf8ToWide(path).c_str(), MAX_PATH, full, nullptr);
  return n && n < MAX_PATH ? pravel::WideToUtf8(full) : path;
}

// The files to attach, in order; false when a path names nothing.
bool CollectFiles(const std::vector<std::string>& paths, std::vector<std::string>& files) {
  for (const std::string& path : paths) {
    const DWORD attributes = GetFileAttributesW(pravel::Utf8ToWide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      std::fprintf(stderr, "OutlookStandIn: no such file or folder: %s\n", path.c_str());
      return false;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      files.push_back(FullPath(path));
      continue;
    }
    std::vector<std::string> found = pravel::standin::FilesIn(FullPath(path));
    files.insert(files.end(), found.begin(), found.end());
  }
  return true;
}

const char* StateText(LoadedAddIn::State state) {
  switch (state) {
    case LoadedAddIn::State::NotLoaded: return "not loaded at start-up";
    case LoadedAddIn::State::Failed: return "failed";
    case LoadedAddIn::State::Connected: return "connected";
    case LoadedAddIn::State::Released: return "released";
  }
  return "";
}

void PrintStart(const Outlook& outlook) {
  std::printf("Outlook starts. Add-ins in HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER\\%s:\n",
              pravel::standin::kAddInsKeyPath);
  if (outlook.AddIns().empty()) std::printf("  none\n");
  for (const auto& addIn : outlook.AddIns()) {
    const auto& entry = addIn->Entry();
    std::printf("  %s \"%s\" (%s, LoadBehavior %lu): %s\n", entry.progId.c_str(), entry.friendlyName.c_str(),
                entry.hive.c_str(), static_cast<unsigned long>(entry.loadBehavior), StateText(addIn->GetState()));
    if (!addIn->ServerFile().empty()) std::printf("    served by %s\n", addIn->ServerFile().c_str());
    if (!addIn->Problem().empty()) std::printf("    %s\n", addIn->Problem().c_str());
  }
}

void ShowOptions(Outlook& outlook) {
  pravel::standin::OptionsOpening opening = outlook.OpenOptions();
  std::printf("\nTools > Options: %d tab(s) added by the add-ins", opening.dialog->PageCount());
  for (const auto& page : opening.pages->Pages())
    std::printf(" \"%s\"", pravel::WideToAnsi(page.title).c_str());
  std::printf("\n");
  for (const std::string& problem : opening.problems) std::printf("  left out: %s\n", problem.c_str());
  std::printf("  The dialog is open; close it with OK or Cancel to go on.\n");
  std::fflush(stdout);
  const int result = opening.dialog->RunModal(nullptr);
  std::printf("  Closed with %s.\n", result == IDOK ? "OK" : "Cancel");
}

// `text` padded with blanks to `width` characters (not bytes: it is UTF-8).
std::string Padded(const std::string& text, size_t width) {
  size_t characters = 0;
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
  return characters < width ? text + std::string(width - characters, ' ') : text;
}

void PrintAttachments(const MailItem& item) {
  int position = 0;
  for (const auto& a : item.Attachments()) {
    std::printf("  %d  %s %s %10zu bytes\n", ++position, Padded(a.displayName, 32).c_str(),
                Padded(a.fileName, 24).c_str(), a.content.size());
  }
}

const char* VersionName(OutlookVersion version) {
  switch (version) {
    case OutlookVersion::k2000: return "2000";
    case OutlookVersion::k2002: return "2002";
    case OutlookVersion::k2007: return "2007";
  }
  return "";
}

std::string ButtonStateText(long state) {
  const char* name = state == msoButtonDown ? "down" : state == msoButtonUp ? "up" : "mixed";
  return std::string(name) + " (" + std::to_string(state) + ")";
}

void PrintControls(Outlook& outlook, Inspector& window) {
  std::printf("  Command-bar buttons on its \"Standard\" bar: %zu\n", window.Buttons().size());
  for (const CommandBarButton* b : window.Buttons())
    std::printf("    \"%s\", state %s, tag \"%s\"\n", b->Caption().c_str(), ButtonStateText(b->State()).c_str(),
                b->Tag().c_str());
  const std::vector<const RibbonWindowControl*> controls = outlook.App().Ribbon().Controls(window);
  std::printf("  Ribbon controls of the add-ins: %zu\n", controls.size());
  for (const RibbonWindowControl* c : controls)
    std::printf("    %s %s \"%s\" (%s)%s\n", c->definition.kind.c_str(), c->definition.id.c_str(),
                c->definition.Attribute("label").c_str(), c->addIn.c_str(), c->pressed ? ", pressed" : "");
}

// Clicks the window's "Compress Attachments" control, a command-bar button
// or a Ribbon toggle, and shows it before and after.
void ClickCompress(Outlook& outlook, Inspector& window) {
  for (CommandBarButton* b : window.Buttons()) {
    if (b->Caption() != kCompressCaption) continue;
    std::printf("The button before the click: \"%s\", state %s\n", b->Caption().c_str(), ButtonStateText(b->State()).c_str());
    outlook.App().Click(*b);
    std::printf("The button after the click:  \"%s\", state %s\n", b->Caption().c_str(), ButtonStateText(b->State()).c_str());
    return;
  }
  for (const RibbonWindowControl* c : outlook.App().Ribbon().Controls(window)) {
    if (c->definition.Attribute("label") != kCompressCaption) continue;
    const std::string label = c->definition.Attribute("label");
    std::printf("The toggle before the press: \"%s\", %s\n", label.c_str(), c->pressed ? "pressed" : "not pressed");
    outlook.App().Ribbon().Press(window, c->definition.id);
    std::printf("The toggle after the press:  \"%s\", %s\n", label.c_str(), c->pressed ? "pressed" : "not pressed");
    return;
  }
  std::printf("No \"%s\" button was found on the window: the message goes as the add-ins send it.\n",
              kCompressCaption);
}

// The message in a compose window, the control clicked, then Send in the window.
bool SendFromWindow(Outlook& outlook, const pravel::ComPtr<MailItem>& item) {
  Inspector& window = outlook.App().OpenInspector(item);
  std::printf("A compose window opens for it (Outlook %s, editor type %ld).\n", VersionName(outlook.App().Version()),
              window.EditorType());
  PrintControls(outlook, window);
  ClickCompress(outlook, window);
  std::printf("Send is clicked in the window.\n");
  if (outlook.App().SendFrom(window)) return true;
  outlook.App().CloseInspector(window);
  return false;
}

int Send(Outlook& outlook, const std::vector<std::string>& files, const Options& options) {
  pravel::ComPtr<MailItem> item = MailItem::FromFiles(files);
  item->ActAs(options.version);
  for (const std::string& address : options.to) item->AddRecipient({.address = address});
  if (!options.body.empty()) {
    std::string html;
    if (FAILED(pravel::standin::ReadWholeFile(FullPath(options.body), html))) {
      std::fprintf(stderr, "OutlookStandIn: cannot read %s\n", options.body.c_str());
      return 2;
    }
    item->SetBody(pravel::standin::kHtmlBody, html);
    std::printf("\nThe message's body is HTML, from %s.", options.body.c_str());
  }
  std::printf("\nA message %s with %zu attachment(s) (position, display name, file name, size):\n",
              options.asIs ? "is written" : "is sent", files.size());
  PrintAttachments(*item.Get());
  for (const std::string& address : options.to) std::printf("  To: %s\n", address.c_str());
  if (!(options.asIs ? SendFromWindow(outlook, item) : outlook.App().Send(item.Get()))) {
    std::printf("The send was cancelled: the message stays unsent.\n");
    return 1;
  }
  std::printf("The recipient receives:\n");
  PrintAttachments(*item.Get());
  const std::string folder = pravel::AppendBackslash(FullPath(options.received));
  item->WriteReceived(folder);
  std::printf("Received: %s\n", folder.c_str());
  return 0;
}

void PrintQuit(const pravel::standin::QuitReport& report) {
  std::printf("\nOutlook quits: the add-ins are told, disconnected and released; COM frees unused libraries.\n");
  for (const auto& server : report.servers)
    std::printf("  %s: %s %s\n", server.progId.c_str(), server.module.c_str(),
                server.stillLoaded ? "is still loaded" : "is unloaded");
  if (report.applicationReferences != 0)
    std::printf("  The add-ins still hold %ld reference(s) on the Application.\n", report.applicationReferences);
  if (report.windowReferences != 0)
    std::printf("  The add-ins still hold %ld reference(s) on windows, command bars and buttons.\n",
                report.windowReferences);
  for (const auto& saved : report.savedButtons)
    std::printf("  A lasting button \"%s\" (tag \"%s\") is saved with %s's customizations.\n", saved.caption.c_str(),
                saved.tag.c_str(), saved.where.c_str());
}

int Run(const Options& options) {
  std::vector<std::string> files;
  if (!CollectFiles(options.paths, files)) return 2;
  Outlook outlook;
  outlook.ActAs(options.version);
  outlook.Start();
  PrintStart(outlook);
  if (options.options) ShowOptions(outlook);
  int rc = 0;
  if (!files.empty()) rc = Send(outlook, files, options);
  PrintQuit(outlook.Quit());
  return rc;
}

}  // namespace

int main() {
  int argc = 0;
  std::vector<std::string> argv;
  {
    const pravel::LocalMemory<wchar_t*> wide(CommandLineToArgvW(GetCommandLineW(), &argc));
    if (!wide) return Usage();
    for (int i = 0; i < argc; ++i) argv.push_back(pravel::WideToUtf8(wide.Get()[i]));
  }
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--options") {
      options.options = true;
    } else if (arg == "--received" && i + 1 < argc) {
      options.received = argv[++i];
    } else if (arg == "--as-is") {
      options.asIs = true;
    } else if (arg == "--to" && i + 1 < argc) {
      options.to.push_back(argv[++i]);
    } else if (arg == "--body" && i + 1 < argc) {
      options.body = argv[++i];
    } else if (arg == "--outlook" && i + 1 < argc) {
      const std::string v = argv[++i];
      if (v == "2000") {
        options.version = OutlookVersion::k2000;
      } else if (v == "2002") {
        options.version = OutlookVersion::k2002;
      } else if (v == "2007") {
        options.version = OutlookVersion::k2007;
      } else {
        return Usage();
      }
    } else if (arg.rfind("--", 0) == 0) {
      return Usage();
    } else {
      options.paths.push_back(arg);
    }
  }
  // Outlook's user-interface thread: a single-threaded apartment with OLE.
  if (FAILED(OleInitialize(nullptr))) return 3;
  int rc = 1;
  try {
    rc = Run(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "OutlookStandIn: %s\n", e.what());
  }
  OleUninitialize();
  return rc;
}
