#include "options/fPropetyPage.h"

#include <string>

#include "hostapi/OstrelAPI.h"
#include "options/add_in_module_path.h"
#include "shared/file_version.h"
#include "shared/path.h"
#include "shared/settings.h"
#include "shared/text/comma_text.h"

namespace pravel {

TToolsOptionsPage::TToolsOptionsPage(FormOwner& owner, IDispatch& control)
    : PageForm(kToolsOptionsPageLayout, kToolsOptionsPagePolicyLine, owner),
      PageInterfaces(control),
      ArchiveTypes(Control("ArchiveTypes")),
      Button1(Control("Button1")),
      Button2(Control("Button2")),
      Button4(Control("Button4")),
      Note(Control("Note")) {
  Connect<TToolsOptionsPage>({{ArchiveTypes, CBN_SELCHANGE, &TToolsOptionsPage::ArchiveTypesChange},
                              {Note, BN_CLICKED, &TToolsOptionsPage::NoteClick},
                              {Button1, BN_CLICKED, &TToolsOptionsPage::Button1Click},
                              {Button2, BN_CLICKED, &TToolsOptionsPage::Button2Click},
                              {Button4, BN_CLICKED, &TToolsOptionsPage::Button4Click}});
}

TToolsOptionsPage* TToolsOptionsPage::FromWindow(HWND window) {
  return dynamic_cast<TToolsOptionsPage*>(Form::FromWindow(window));
}

void TToolsOptionsPage::Initialize() {
  const settings::InForce archiveType = settings::Read(settings::kArchiveType);
  const settings::InForce note = settings::Read(settings::kNote);
  // The check box starts checked; changing its state by code counts as a
  // click, so that a note other than "yes" is stored as "no" here, unless a
  // policy fixes it.
  const bool checked = note.text == settings::kNoteOn;
  if (checked != (SendMessageA(Note, BM_GETCHECK, 0, 0) == BST_CHECKED)) {
    SendMessageA(Note, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    NoteClick(Note);
  }

  SendMessageA(ArchiveTypes, CB_RESETCONTENT, 0, 0);
  const char* offered = GetCompressibleArchives();
  for (const std::string& type : ReadCommaText(offered ? offered : ""))
    SendMessageA(ArchiveTypes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.c_str()));
  SendMessageA(ArchiveTypes, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(settings::kDontCompress));

  // Whole text, letter case ignored, first match: the list's exact search.
  const std::string stored = archiveType.text.value_or("");
  const std::string wanted = stored.empty() ? settings::kDefaultArchiveType : stored;
  LRESULT index = SendMessageA(ArchiveTypes, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(wanted.c_str()));
  // Selecting by code sends no change notification: opening stores no type.
  SendMessageA(ArchiveTypes, CB_SETCURSEL, index == CB_ERR ? 0 : index, 0);

  ShowPolicy(archiveType, {ArchiveTypes});
  ShowPolicy(note, {Note});
}

void TToolsOptionsPage::ArchiveTypesChange(HWND) {
  Store(settings::kArchiveType,
        [&] { settings::WriteUser(settings::kArchiveType, SelectedText(ArchiveTypes)); });
}

void TToolsOptionsPage::NoteClick(HWND) {
  const bool checked = SendMessageA(Note, BM_GETCHECK, 0, 0) == BST_CHECKED;
  Store(settings::kNote,
        [&] { settings::WriteUser(settings::kNote, checked ? settings::kNoteOn : settings::kNoteOff); });
}

void TToolsOptionsPage::Button1Click(HWND) {
  LRESULT index = SendMessageA(ArchiveTypes, CB_GETCURSEL, 0, 0);
  // "Don't compress" has no settings to edit.
  if (index == 0 || index == CB_ERR) return;
  EditCompressionProfile(SelectedText(ArchiveTypes).c_str(), kShellProfile);
}

void TToolsOptionsPage::Button2Click(HWND) {
  char system[MAX_PATH] = {};
  UINT n = GetSystemDirectoryA(system, MAX_PATH);
  // Without the system directory the names would be searched for along the path.
  if (n == 0 || n >= MAX_PATH) return;
  const std::string folder = AppendBackslash(system);
  const std::string commandLine =
      "\"" + folder + "OstrelDLLStub.exe" + "\" \"" + folder + "OstrelAPI.dll" + "\" " + "sample";
  WinExec(commandLine.c_str(), SW_SHOW);
}

void TToolsOptionsPage::Button4Click(HWND) {
  const std::string version = "Version: " + GetFileVersionString(AddInModulePath());
  PravelAbout(0, kAboutTitle, kMakerCopyright, kAboutCredits, kMakerWebAddress, version.c_str());
}

}  // namespace pravel
