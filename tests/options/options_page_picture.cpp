// Shows the "Pravel" page in the stand-in's options dialog, with the real
// engine, for a picture: options_page_picture RECT_FILE SECONDS [rules]
// [policy] writes the dialog's screen rectangle ("left top width height")
// into RECT_FILE, keeps the dialog open for SECONDS and closes it. With
// "rules" the dialog shows the "Pravel Rules" tab, with a few rules set of
// the user's own; with "policy" an administrator's policy fixes the archive
// type (TGZ) and the minimum saving (20 %).
// scripts/options-picture.sh takes the pictures in docs/options-page.md.
#include <windows.h>
#include <ole2.h>

#include <cstdlib>
#include <commctrl.h>

#include <fstream>
#include <set>
#include <string>

#include "hostapi/OstrelAPI.h"
#include "options/add_in_module_path.h"
#include "options/page_control.h"
#include "shared/send_rules.h"
#include "shared/settings.h"
#include "shared/statistics.h"
#include "shared/win/ansi.h"
#include "standin/options_dialog.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::set<std::string> options(argv + 3, argv + argc);
  const bool rules = options.count("rules") != 0;
  const bool policy = options.count("policy") != 0;
  if (options.size() != static_cast<size_t>(rules) + static_cast<size_t>(policy)) return 2;
  if (FAILED(OleInitialize(nullptr))) return 3;
  LoadPlugIns();
  pravel::OptionsPageStartup();
  {
    // The settings as a fresh registration leaves them.
    pravel::RegistryAccessor key = pravel::settings::Open(KEY_WRITE);
    key.WriteString(pravel::settings::kArchiveTypeValue, pravel::settings::kDefaultArchiveType);
    key.WriteString(pravel::settings::kNoteValue, pravel::settings::kNoteOn);
    key.CloseKey();
    if (rules) {
      pravel::rules::WriteMinSaving(10);
      pravel::rules::WriteMinSize(4);
      pravel::rules::WriteNever(std::vector<std::string>{"jpg", "png", "zip", "mp4", "iso"});
      pravel::rules::WriteNeverTo(std::vector<std::string>{"ann@example.com", ".example.org"});
    }
    if (policy) {
      pravel::registry::Key fixed = pravel::registry::Key::Create(
          HKEY_LOCAL_MACHINE, pravel::settings::kPolicyKeyPath, KEY_SET_VALUE);
      fixed.WriteString(pravel::settings::kArchiveTypeValue, "TGZ");
      fixed.WriteString(pravel::settings::kMinSavingValue, "20");
    }
    pravel::statistics::Reset();
  }
  {
    pravel::standin::OptionsDialog dialog;
    for (const pravel::PageClass& page : pravel::OptionsPages()) {
      pravel::ComPtr<IUnknown> control;
      if (FAILED(pravel::CreatePageControl(page, nullptr, IID_IUnknown, reinterpret_cast<void**>(control.Put()))))
        return 4;
      dialog.AddPage(pravel::WideToAnsi(page.title), control);
    }
    dialog.Create(nullptr);
    if (rules) {
      // As a click on the second tab.
      HWND tabs = GetDlgItem(dialog.Handle(), pravel::standin::OptionsDialog::kTabsId);
      TabCtrl_SetCurSel(tabs, 1);
      NMHDR change{tabs, static_cast<UINT_PTR>(pravel::standin::OptionsDialog::kTabsId),
                   static_cast<UINT>(TCN_SELCHANGE)};
      SendMessageA(dialog.Handle(), WM_NOTIFY, change.idFrom, reinterpret_cast<LPARAM>(&change));
    }
    RECT r;
    GetWindowRect(dialog.Handle(), &r);
    std::ofstream(argv[1]) << r.left << " " << r.top << " " << r.right - r.left << " " << r.bottom - r.top << "\n";
    const DWORD until = GetTickCount() + 1000 * std::atoi(argv[2]);
    while (dialog.IsOpen() && static_cast<LONG>(until - GetTickCount()) > 0) {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!dialog.PreTranslateMessage(message)) {
          TranslateMessage(&message);
          DispatchMessageA(&message);
        }
      }
      Sleep(10);
    }
  }
  // The prefix's tests find no user's choice and no policy.
  pravel::registry::DeleteTree(HKEY_CURRENT_USER, pravel::settings::kKeyPath);
  pravel::registry::DeleteTree(HKEY_LOCAL_MACHINE, pravel::settings::kPolicyKeyPath);
  FreePlugIns();
  OleUninitialize();
  return 0;
}
