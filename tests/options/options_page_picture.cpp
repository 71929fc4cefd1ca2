// Shows the "Pravel" page in the stand-in's options dialog, with the real
// engine, for a picture: options_page_picture RECT_FILE SECONDS writes the
// dialog's screen rectangle ("left top width height") into RECT_FILE, keeps
// the dialog open for SECONDS and closes it. scripts/options-picture.sh takes
// the picture in docs/options-page.md.
#include <windows.h>
#include <ole2.h>

#include <cstdlib>
#include <fstream>

#include "OstrelAPI.h"
#include "add_in_module_path.h"
#include "options_dialog.h"
#include "page_control.h"
#include "settings.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  if (FAILED(OleInitialize(nullptr))) return 3;
  LoadPlugIns();
  pravel::OptionsPageStartup();
  {
    // The settings as a fresh registration leaves them.
    pravel::RegistryAccessor key = pravel::settings::Open(KEY_WRITE);
    key.WriteString(pravel::settings::kArchiveTypeValue, pravel::settings::kDefaultArchiveType);
    key.WriteString(pravel::settings::kNoteValue, pravel::settings::kNoteOn);
  }
  pravel::ComPtr<IUnknown> control;
  if (FAILED(pravel::CreateToolsOptionsPage(nullptr, IID_IUnknown, reinterpret_cast<void**>(control.Put())))) return 4;
  {
    pravel::standin::OptionsDialog dialog;
    dialog.AddPage("Pravel", control);
    control.Reset();
    dialog.Create(nullptr);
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
  FreePlugIns();
  OleUninitialize();
  return 0;
}
