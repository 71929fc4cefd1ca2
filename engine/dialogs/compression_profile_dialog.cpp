// EditCompressionProfile: the settings of one archive type in one profile.
#include <windows.h>

#include <string>

#include "engine/archive/format.h"
#include "engine/dialogs/compression_levels.h"
#include "engine/dialogs/dialog_owner.h"
#include "engine/dialogs/dialog_template.h"
#include "engine/dll/profile.h"
#include "hostapi/OstrelAPI.h"
#include "shared/win/boundary.h"

namespace ostrel {
namespace {

constexpr char kMessageCaption[] = "Compression Settings";
// Has an id of its own, unlike the other labels, so that it can be greyed together with the list.
constexpr WORD kLevelLabel = 100;
constexpr WORD kLevelList = 101;

// Carries the settings into the dialog and back: `level` holds the stored level at first and
// changes only when the user presses OK.
struct ProfileEdit {
  const FormatRow& type;
  std::string profile;
  int level;
};

DialogTemplate ProfileDialogTemplate(const ProfileEdit& edit) {
  DialogTemplate t(std::string(edit.type.name) + " Compression Settings",
                   DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 230, 100);
  t.Add("STATIC", "Profile:", kStaticId, SS_LEFT, 7, 9, 60, 8);
  // The profile name is the caller's text: an ampersand in it is shown as it is, and a name too
  // long for the field ends in dots.
  t.Add("STATIC", edit.profile, kStaticId, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 75, 9, 148, 8);
  t.Add("STATIC", "Archive type:", kStaticId, SS_LEFT, 7, 22, 60, 8);
  t.Add("STATIC", edit.type.name, kStaticId, SS_LEFT | SS_NOPREFIX, 75, 22, 148, 8);
  // Must stay directly before the list: the label cannot take the focus, so its Alt+L goes to the
  // next control that can.
  t.Add("STATIC", "Compression &level:", kLevelLabel, SS_LEFT, 7, 38, 66, 8);
  // The height of 150 is that of the opened list; the closed field gets its height from the font.
  t.Add("COMBOBOX", "", kLevelList, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 75, 36, 148, 150);
  t.Add("STATIC", edit.type.levelNote, kStaticId, SS_LEFT | SS_NOPREFIX, 7, 56, 216, 18);
  t.Add("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 119, 79, 50, 14);
  t.Add("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 173, 79, 50, 14);
  return t;
}

INT_PTR HandleProfileMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // WM_COMMAND does not carry this pointer, so it is kept in the window for the OK button.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      const auto& edit = *reinterpret_cast<const ProfileEdit*>(lParam);
      HWND list = GetDlgItem(dialog, kLevelList);
      // Added in ascending order to a list without CBS_SORT, so that an entry's index is its
      // level. The selection is set and read back on that basis.
      for (int level = kStoreLevel; level <= kBestLevel; ++level)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LevelName(level).c_str()));
      // A type that does not compress shows the store level, whatever was read for it.
      SendMessageA(list, CB_SETCURSEL, edit.type.compresses ? edit.level : kStoreLevel, 0);
      if (!edit.type.compresses) {
        EnableWindow(list, FALSE);
        EnableWindow(GetDlgItem(dialog, kLevelLabel), FALSE);
        SetFocus(GetDlgItem(dialog, IDOK));
        // FALSE tells the system that the focus has been set here; TRUE would let it choose the
        // control.
        return FALSE;
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        auto& edit = *reinterpret_cast<ProfileEdit*>(GetWindowLongPtrA(dialog, DWLP_USER));
        const LRESULT selected = SendDlgItemMessageA(dialog, kLevelList, CB_GETCURSEL, 0, 0);
        // Without a selection the list answers CB_ERR, which is -1, and the earlier level stays.
        if (selected >= kStoreLevel && selected <= kBestLevel) edit.level = static_cast<int>(selected);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

INT_PTR CALLBACK ProfileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return pravel::AtBoundary("the profile dialog", pravel::boundary::DialogProcedure{dialog},
                            [&] { return HandleProfileMessage(dialog, message, wParam, lParam); });
}

// Checks the arguments, runs the dialog on a ProfileEdit and then stores the level. Refused
// arguments and a failed write are reported to the user in a message box, and the caller gets 0
// for them as for Cancel.
int32_t EditProfile(const char* archiveType, const char* profile) {
  const std::string typeName = archiveType ? archiveType : "";
  const std::string profileName = profile ? profile : "";
  // Asked once, so that the dialog and the messages before and after it share one owner.
  HWND owner = DialogOwner();
  const auto format = FormatNamed(typeName);
  if (!format) {
    const std::string text = "There are no compression settings for the archive type \"" + typeName +
                             "\".\n\nThe engine's archive types are " + ProfileTypeNames() +
                             ". Nothing was changed.";
    MessageBoxA(owner, text.c_str(), kMessageCaption, MB_OK | MB_ICONWARNING);
    return 0;
  }
  if (profileName.empty()) {
    MessageBoxA(owner, "No compression profile was named. Nothing was changed.", kMessageCaption,
                MB_OK | MB_ICONWARNING);
    return 0;
  }

  const FormatRow& type = RowOf(*format);
  // ReadCompressionLevel returns 0 to 9 even when nothing valid is stored, so the level is a valid
  // index into the list.
  ProfileEdit edit{type, profileName, ReadCompressionLevel(type.name, profileName)};
  const DialogTemplate dialog = ProfileDialogTemplate(edit);
  // Cancel and a dialog that could not be created both end here, before anything is written.
  if (DialogBoxIndirectParamA(ThisModule(), dialog.Get(), owner, ProfileDialogProc,
                              reinterpret_cast<LPARAM>(&edit)) != IDOK)
    return 0;
  // There is no level to store for such a type, so OK alone counts as success.
  if (!type.compresses) return 1;
  if (!WriteCompressionLevel(type.name, profileName, edit.level)) {
    const std::string text = "The " + std::string(type.name) + " settings of the profile \"" + profileName +
                             "\" could not be stored.";
    MessageBoxA(owner, text.c_str(), kMessageCaption, MB_OK | MB_ICONERROR);
    return 0;
  }
  return 1;
}

}  // namespace
}  // namespace ostrel

// Non-zero when the user confirmed with OK and the settings are stored.
OSTREL_API int32_t __stdcall EditCompressionProfile(const char* archiveType, const char* profile) {
  return pravel::AtBoundary("EditCompressionProfile", pravel::boundary::Win32Export<int32_t>{},
                            [&] { return ostrel::EditProfile(archiveType, profile); });
}
