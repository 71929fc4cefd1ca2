#include "options/form.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <cctype>

#include "shared/path.h"
#include "shared/text/message_with_period.h"
#include "shared/win/boundary.h"
#include "shared/win/com_error.h"
#include "shared/win/this_module.h"

namespace pravel {
namespace {

constexpr int kFirstControlId = 100;
// Drop-down lists show eight items, each as high as a line of text.
constexpr int kDropDownItems = 8;

// An empty dialog: the form is a dialog window so that the dialog manager
// moves the focus, finds access keys and keeps the default button for it.
struct alignas(4) EmptyDialogTemplate {
  DLGTEMPLATE head;
  WORD menu, windowClass, title;
};

// The character after the first single "&" of a text, or 0.
char AccessKeyOf(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    ++i;
  }
  return 0;
}

RECT ChildRect(HWND parent, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

Form::Form(const FormLayout& layout, FormOwner& owner) : owner_(owner), dpi_(ScreenDpi()) {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
  parking_ = WindowHandle(CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                          ThisModule(), nullptr));
  EmptyDialogTemplate dialog{};
  dialog.head.style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  dialog.head.dwExtendedStyle = WS_EX_CONTROLPARENT;
  window_ = WindowHandle(CreateDialogIndirectParamA(ThisModule(), &dialog.head, parking_.Get(), DialogProc, 0));
  if (!parking_ || !window_) throw Error("Cannot create the window of " + std::string(layout.caption));
  SetWindowTextA(Handle(), layout.caption);
  size_ = {Scale(layout.width), Scale(layout.height)};
  SetWindowPos(Handle(), nullptr, 0, 0, size_.cx, size_.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  font_ = GdiObject(CreateFontA(-MulDiv(layout.fontPoints, dpi_, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, layout.fontName));
  SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
  CreateControls(layout);
  // Only a complete form handles messages; one that failed to build is
  // destroyed without any reaching it.
  SetWindowLongPtrA(Handle(), DWLP_USER, reinterpret_cast<LONG_PTR>(this));
}

Form::~Form() {
  // The derived form is gone: no message may reach its handlers any more.
  if (window_) SetWindowLongPtrA(Handle(), DWLP_USER, 0);
}

Form* Form::FromWindow(HWND window) {
  char windowClass[16] = {};
  if (!window || !GetClassNameA(window, windowClass, sizeof windowClass) ||
      std::string_view(windowClass) != "#32770" ||
      GetWindowLongPtrA(window, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(&DialogProc))
    return nullptr;
  return reinterpret_cast<Form*>(GetWindowLongPtrA(window, DWLP_USER));
}

void Form::CreateControls(const FormLayout& layout) {
  struct TabEntry {
    int order;
    HWND window;
  };
  std::vector<TabEntry> tabOrder;
  for (const ControlLayout& c : layout.controls) {
    HWND control = AddControl(c);
    if (c.tabOrder != kNoTabStop) {
      tabOrder.push_back({c.tabOrder, control});
      SetWindowSubclass(control, ControlProc, 0, 0);
    }
  }
  // The dialog manager walks the controls in window order: make it the tab order.
  std::stable_sort(tabOrder.begin(), tabOrder.end(), [](auto& a, auto& b) { return a.order < b.order; });
  for (size_t i = 1; i < tabOrder.size(); ++i)
    SetWindowPos(tabOrder[i].window, tabOrder[i - 1].window, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // A label's access key moves to the next control in window order: put each
  // label of a control right before it.
  for (const ControlLayout& c : layout.controls) {
    if (c.kind != ControlKind::Label || !c.partner) continue;
    HWND target = Control(c.partner);
    HWND label = Control(c.name);
    HWND before = GetWindow(target, GW_HWNDPREV);
    if (before == label) continue;
    SetWindowPos(label, before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

HWND Form::AddControl(const ControlLayout& c) {
  HINSTANCE module = ThisModule();
  const int id = kFirstControlId + static_cast<int>(controls_.size());
  const char* windowClass = "Static";
  const char* text = c.text;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP;
  DWORD exStyle = 0;
  int height = Scale(c.height);
  switch (c.kind) {
    case ControlKind::Label:
      style |= c.option ? SS_LEFT : SS_LEFTNOWORDWRAP;
      break;
    case ControlKind::Bevel:
      style |= SS_OWNERDRAW;
      text = "";
      break;
    case ControlKind::Image:
      style |= c.option ? SS_BITMAP : SS_ICON;
      text = "";
      break;
    case ControlKind::ComboBox:
      windowClass = "ComboBox";
      style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
      // The window's height includes the dropped-down list.
      height += Scale(kDropDownItems * 13 + 2);
      break;
    case ControlKind::Button:
      windowClass = "Button";
      style |= WS_TABSTOP | (c.option ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      break;
    case ControlKind::CheckBox:
      windowClass = "Button";
      style |= WS_TABSTOP | BS_AUTOCHECKBOX;
      break;
    case ControlKind::Edit:
      windowClass = "Edit";
      style |= WS_TABSTOP | ES_AUTOHSCROLL | (c.option ? ES_NUMBER : 0);
      exStyle = WS_EX_CLIENTEDGE;
      text = "";
      break;
    case ControlKind::UpDown:
      windowClass = UPDOWN_CLASSA;
      style = (style & ~WS_GROUP) | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
      text = "";
      break;
    case ControlKind::CheckList:
      windowClass = WC_LISTVIEWA;
      style |= WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
      exStyle = WS_EX_CLIENTEDGE;
      text = "";
      break;
    case ControlKind::GroupBox:
      windowClass = "Button";
      style |= BS_GROUPBOX;
      break;
  }
  HWND control = CreateWindowExA(exStyle, windowClass, text, style, Scale(c.left), Scale(c.top), Scale(c.width), height,
                                 Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, nullptr);
  if (!control) throw Error(std::string("Cannot create the control ") + c.name);
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
  if (c.kind == ControlKind::Label && !c.option) FitText(control, c.text);
  controls_.push_back({c.name, c.kind, control, c.kind == ControlKind::Label && c.partner});
  if (c.kind == ControlKind::ComboBox) FitSelectionField(control, Scale(c.height));
  if (c.kind == ControlKind::UpDown) SendMessageA(control, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Control(c.partner)), 0);
  if (c.kind == ControlKind::CheckList) {
    SendMessageA(control, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    RECT client;
    GetClientRect(control, &client);
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    column.cx = client.right - GetSystemMetrics(SM_CXVSCROLL);
    SendMessageA(control, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  }

  if (c.kind == ControlKind::Image) {
    if (c.option) {
      GdiObject bitmap(LoadImageA(module, c.text, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
      SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.Get()));
      bitmaps_.push_back(std::move(bitmap));
    } else {
      IconHandle icon(static_cast<HICON>(
          LoadImageA(module, c.text, IMAGE_ICON, Scale(c.width), Scale(c.height), LR_DEFAULTCOLOR)));
      SendMessageA(control, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon.Get()));
      icons_.push_back(std::move(icon));
    }
  }
  if (c.kind == ControlKind::CheckBox && c.option) SendMessageA(control, BM_SETCHECK, BST_CHECKED, 0);
  if (c.kind == ControlKind::Button && c.option) SendMessageA(Handle(), DM_SETDEFID, id, 0);
  return control;
}

void Form::FitText(HWND label, const char* text) {
  // A one-line label sizes itself to its text: its width is the designer's
  // for the designer's font, and grows where a system draws the font wider.
  SIZE extent{};
  {
    WindowDc dc(label);
    SelectedObject font(dc.Get(), font_.Get());
    GetTextExtentPoint32A(dc.Get(), text, static_cast<int>(std::strlen(text)), &extent);
  }
  RECT r;
  GetClientRect(label, &r);
  if (extent.cx > r.right)
    SetWindowPos(label, nullptr, 0, 0, extent.cx, r.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::FitSelectionField(HWND comboBox, int height) {
  // The selection field makes the closed list's height. What the list reports
  // as the field's height and what it takes differ between systems, so set
  // it, measure, and correct.
  auto missing = [&] {
    RECT r;
    GetWindowRect(comboBox, &r);
    return height - (r.bottom - r.top);
  };
  LRESULT field = SendMessageA(comboBox, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  if (field == CB_ERR) return;
  for (int tries = 0, diff = missing(); tries < 4 && diff; ++tries, diff = missing()) {
    field += diff;
    SendMessageA(comboBox, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
  }
}

std::string Form::TextOf(HWND window) {
  const int n = GetWindowTextLengthA(window);
  std::string text(n + 1, '\0');
  text.resize(GetWindowTextA(window, text.data(), n + 1));
  return text;
}

HWND Form::Control(const char* name) const {
  for (const Entry& e : controls_)
    if (std::string_view(e.name) == name) return e.window;
  return nullptr;
}

SIZE Form::Size() const { return size_; }

void Form::Place(HWND parent, const RECT& pos) {
  SetParent(Handle(), parent);
  SetWindowPos(Handle(), nullptr, pos.left, pos.top, pos.right - pos.left, pos.bottom - pos.top,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Form::Park() {
  ShowWindow(Handle(), SW_HIDE);
  SetWindowRgn(Handle(), nullptr, FALSE);
  SetParent(Handle(), parking_.Get());
}

void Form::Clip(const RECT& pos, const RECT& clip) {
  SetWindowPos(Handle(), nullptr, pos.left, pos.top, pos.right - pos.left, pos.bottom - pos.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  RECT visible;
  if (!IntersectRect(&visible, &pos, &clip)) SetRectEmpty(&visible);
  if (EqualRect(&visible, &pos)) {
    SetWindowRgn(Handle(), nullptr, TRUE);
    return;
  }
  OffsetRect(&visible, -pos.left, -pos.top);
  // On success the window owns the region.
  HRGN region = CreateRectRgnIndirect(&visible);
  if (region && !SetWindowRgn(Handle(), region, TRUE)) DeleteObject(region);
}

bool Form::Contains(HWND window) const {
  return window && (window == Handle() || IsChild(Handle(), window));
}

void Form::FocusFirst() {
  if (Contains(GetFocus())) return;
  std::vector<HWND> stops = TabStops();
  if (!stops.empty()) SendMessageA(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(stops.front()), TRUE);
}

std::vector<char> Form::AccessKeys() const {
  std::vector<char> keys;
  for (const Entry& e : controls_) {
    if (e.kind != ControlKind::Button && e.kind != ControlKind::CheckBox && !e.labelsAControl) continue;
    if (char key = AccessKeyOf(TextOf(e.window))) keys.push_back(key);
  }
  return keys;
}

std::vector<HWND> Form::TabStops() const {
  std::vector<HWND> stops;
  for (HWND w = GetWindow(Handle(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    LONG style = GetWindowLongA(w, GWL_STYLE);
    if ((style & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE)) stops.push_back(w);
  }
  return stops;
}

bool Form::TabLeaves(bool backward) const {
  std::vector<HWND> stops = TabStops();
  if (stops.empty()) return true;
  return GetFocus() == (backward ? stops.front() : stops.back());
}

void Form::Print(HDC dc) const {
  RECT client;
  GetClientRect(Handle(), &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // Controls paint themselves only at the origin of a device context, so
  // each paints into a bitmap of its own, which is then copied into place;
  // the bottom of the window order first, so that upper controls cover lower ones.
  for (HWND w = GetWindow(GetWindow(Handle(), GW_CHILD), GW_HWNDLAST); w; w = GetWindow(w, GW_HWNDPREV)) {
    if (!(GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE)) continue;
    RECT r = ChildRect(Handle(), w);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    MemoryDc control(CreateCompatibleDC(dc));
    GdiObject bitmap(CreateCompatibleBitmap(dc, width, height));
    if (!control || !bitmap) continue;
    SelectedObject selected(control.Get(), bitmap.Get());
    SendMessageA(w, WM_PRINT, reinterpret_cast<WPARAM>(control.Get()), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
    BitBlt(dc, r.left, r.top, width, height, control.Get(), 0, 0, SRCCOPY);
  }
}

void Form::ShowError(const std::exception& e) const {
  // The platform names such boxes after the module, without its extension.
  std::string caption = ExtractFileName(ModuleFileName(ThisModule()));
  caption = caption.substr(0, caption.rfind('.'));
  MessageBoxA(Handle(), MessageWithPeriod(e.what()).c_str(), caption.c_str(), MB_OK | MB_ICONSTOP);
}

INT_PTR CALLBACK Form::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_INITDIALOG: no focus to set, since the form is part of its container.
  if (message == WM_INITDIALOG) return FALSE;
  auto* form = reinterpret_cast<Form*>(GetWindowLongPtrA(window, DWLP_USER));
  return form ? form->HandleMessage(message, wParam, lParam) : FALSE;
}

INT_PTR Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const boundary::ShownToTheUser handler{[this](const std::exception& e) { ShowError(e); }};
  switch (message) {
    case WM_COMMAND:
      // Commands without a control (IDOK, IDCANCEL from the dialog manager) mean nothing here.
      if (lParam)
        AtBoundary("an options page's command", handler,
                   [&] { OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam)); });
      return TRUE;
    case WM_NOTIFY:
      AtBoundary("an options page's notification", handler,
                 [&] { OnNotify(*reinterpret_cast<const NMHDR*>(lParam)); });
      return FALSE;
    case WM_GETFONT:
      SetWindowLongPtrA(Handle(), DWLP_MSGRESULT, reinterpret_cast<LONG_PTR>(font_.Get()));
      return TRUE;
    case WM_DRAWITEM: {
      // Bevels: a sunken line along the top edge.
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
      RECT line = item->rcItem;
      line.bottom = line.top + 2;
      DrawEdge(item->hDC, &line, EDGE_ETCHED, BF_TOP);
      return TRUE;
    }
  }
  return FALSE;
}

LRESULT CALLBACK Form::ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  LRESULT result = DefSubclassProc(window, message, wParam, lParam);
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Only a move from or to a window outside the form concerns its owner.
      if (Form* form = FromWindow(GetParent(window)); form && !form->Contains(reinterpret_cast<HWND>(wParam))) {
        if (message == WM_SETFOCUS)
          form->owner_.FormFocusEntered();
        else
          form->owner_.FormFocusLeft();
      }
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, ControlProc, 0);
      break;
  }
  return result;
}

}  // namespace pravel
