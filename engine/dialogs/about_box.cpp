// PravelAbout: the engine's about box with the five texts its caller gives.
#include <windows.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/dialogs/dialog_owner.h"
#include "engine/dialogs/dialog_template.h"
#include "hostapi/OstrelAPI.h"
#include "shared/win/boundary.h"
#include "shared/win/gdi.h"

namespace ostrel {
namespace {

// Ids for the five text controls, by which LayOut finds each one again. The OK button has the
// standard IDOK instead.
constexpr WORD kTitle = 100;
constexpr WORD kVersion = 101;
constexpr WORD kCopyright = 102;
constexpr WORD kCredits = 103;
constexpr WORD kWebAddress = 104;
// Top to bottom.
constexpr std::array kTextIds{kTitle, kVersion, kCopyright, kCredits, kWebAddress};

// Dialog units.
constexpr short kWidth = 240;
constexpr short kMargin = 7;
// The margin comes off both sides: 240 - 2 * 7 leaves 226 units for a line of text.
constexpr short kTextWidth = kWidth - 2 * kMargin;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
// A text longer than this many lines is cut off rather than growing the box
// beyond the screen.
constexpr int kMaxLines = 8;

// Belongs to PravelAbout's stack frame for the whole modal call. The font has to live as long as
// the title control draws with it, because WM_SETFONT does not hand over ownership.
struct About {
  std::array<std::string, kTextIds.size()> texts;  // in the order of kTextIds
  pravel::GdiObject titleFont;
};

// All text controls start at the same spot with the same height; LayOut spreads them out once the
// window exists. SS_NOPREFIX shows an ampersand in a caller's text as it is, instead of
// underlining the next letter.
DialogTemplate AboutTemplate(const std::string& title) {
  DialogTemplate t(title.empty() ? "About" : "About " + title,
                   DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, kWidth, 100);
  // The real heights come from the texts, when the box opens.
  for (WORD id : kTextIds) t.Add("STATIC", "", id, SS_LEFT | SS_NOPREFIX, kMargin, kMargin, kTextWidth, 8);
  t.Add("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, (kWidth - kButtonWidth) / 2, 80,
        kButtonWidth, kButtonHeight);
  return t;
}

// Pixels of a rectangle given in dialog units.
RECT DialogUnits(HWND dialog, int left, int top, int right, int bottom) {
  RECT r{left, top, right, bottom};
  // The size of a dialog unit depends on the dialog's font, so this needs the existing window and
  // cannot be worked out for the template.
  MapDialogRect(dialog, &r);
  return r;
}

// The height that `text` needs when wrapped at `width` pixels in the control's font.
int TextHeight(HWND control, const std::string& text, int width) {
  pravel::WindowDc dc(control);
  // A device context does not start with the control's font; measuring without selecting it would
  // give the wrong line breaks and height.
  pravel::SelectedObject font(dc.Get(), reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc.Get(), &metrics);
  RECT r{0, 0, width, 0};
  // DT_CALCRECT draws nothing and only extends r.bottom to the wrapped height. DT_NOPREFIX matches
  // the controls' SS_NOPREFIX, so that ampersands are measured as they are shown.
  DrawTextA(dc.Get(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  const int lineHeight = static_cast<int>(metrics.tmHeight);
  return std::min(static_cast<int>(r.bottom), lineHeight * kMaxLines);
}

// Runs once, from WM_INITDIALOG. The order matters: the title gets its bold font before TextHeight
// asks the control for it, the stacked texts decide where the button goes, and the button's lower
// edge decides the height of the window.
void LayOut(HWND dialog, About& about) {
  HWND title = GetDlgItem(dialog, kTitle);
  LOGFONTA bold{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(title, WM_GETFONT, 0, 0)), sizeof bold, &bold);
  bold.lfWeight = FW_BOLD;
  about.titleFont = pravel::GdiObject(CreateFontIndirectA(&bold));
  // If no bold font could be made, the title keeps the dialog's font.
  if (about.titleFont) SendMessageA(title, WM_SETFONT, reinterpret_cast<WPARAM>(about.titleFont.Get()), FALSE);

  // One rectangle gives three measures: its left and top are the margins, its width is that of the
  // texts, and its height of 4 units is the gap between them.
  const RECT margin = DialogUnits(dialog, kMargin, kMargin, kMargin + kTextWidth, kMargin + 4);
  const int width = margin.right - margin.left;
  const int gap = margin.bottom - margin.top;
  int y = margin.top;
  for (size_t i = 0; i < kTextIds.size(); ++i) {
    HWND control = GetDlgItem(dialog, kTextIds[i]);
    SetWindowTextA(control, about.texts[i].c_str());
    // An empty text gets no height and, below, no gap either, so the next text moves up into its
    // place.
    const int height = about.texts[i].empty() ? 0 : TextHeight(control, about.texts[i], width);
    MoveWindow(control, margin.left, y, width, height, FALSE);
    if (height) y += height + gap;
  }

  const RECT button = DialogUnits(dialog, 0, 0, kButtonWidth, kButtonHeight);
  const int buttonWidth = button.right - button.left;
  const int buttonHeight = button.bottom - button.top;
  const int clientWidth = width + 2 * margin.left;
  // After a text, y is already one gap below it; this second gap sets the button further apart.
  y += gap;
  MoveWindow(GetDlgItem(dialog, IDOK), (clientWidth - buttonWidth) / 2, y, buttonWidth, buttonHeight, FALSE);

  // The client area the contents need. AdjustWindowRectEx extends it by the caption and borders,
  // which makes left and top negative, so the window's size is taken from the differences.
  RECT frame{0, 0, clientWidth, y + buttonHeight + margin.top};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
  const int frameWidth = frame.right - frame.left;
  const int frameHeight = frame.bottom - frame.top;
  // Centred where DS_CENTER placed the box of the template's height.
  RECT placed{};
  GetWindowRect(dialog, &placed);
  const int x = placed.left + (placed.right - placed.left - frameWidth) / 2;
  // Half the difference in height goes to each end: a box placed at 200 and 300 high that becomes
  // 400 high moves up to 150.
  const int top = placed.top + (placed.bottom - placed.top - frameHeight) / 2;
  // The lower limit of 0 keeps a tall box from pushing its caption above the screen's top edge.
  SetWindowPos(dialog, nullptr, x, std::max(0, top), frameWidth, frameHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR HandleAboutMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // Only WM_INITDIALOG carries the About pointer. No later message needs it, so it is not kept
      // in the window.
      LayOut(dialog, *reinterpret_cast<About*>(lParam));
      return TRUE;
    case WM_COMMAND:
      // Escape and the caption's close button arrive as IDCANCEL even though the box has no such
      // button. Both ways end with IDOK, which PravelAbout reads as "the box was shown".
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

// The system's dialog code calls this, and no C++ exception may unwind through it; hence the
// boundary around the handler.
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return pravel::AtBoundary("the about box", pravel::boundary::DialogProcedure{dialog},
                            [&] { return HandleAboutMessage(dialog, message, wParam, lParam); });
}

// A std::string must not be made from a null pointer; a null argument becomes an empty text, which
// takes no room in the box.
std::string Text(const char* text) { return text ? text : ""; }

}  // namespace
}  // namespace ostrel

// `reserved` is always 0. Non-zero when the box was shown.
OSTREL_API int32_t __stdcall PravelAbout(int32_t, const char* title, const char* copyright, const char* credits,
                                         const char* webAddress, const char* version) {
  return pravel::AtBoundary("PravelAbout", pravel::boundary::Win32Export<int32_t>{}, [&]() -> int32_t {
    ostrel::About about;
    // This follows kTextIds, not the parameters: the version is the export's last argument but the
    // second text.
    about.texts = {ostrel::Text(title), ostrel::Text(version), ostrel::Text(copyright), ostrel::Text(credits),
                   ostrel::Text(webAddress)};
    const ostrel::DialogTemplate dialog = ostrel::AboutTemplate(about.texts[0]);
    // The call returns only after EndDialog, so the address of the local `about` stays valid
    // throughout. A box that could not be created gives a result other than IDOK, hence 0.
    return DialogBoxIndirectParamA(ostrel::ThisModule(), dialog.Get(), ostrel::DialogOwner(),
                                           ostrel::AboutDialogProc, reinterpret_cast<LPARAM>(&about)) == IDOK;
  });
}
