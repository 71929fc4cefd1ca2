/*
 * Hosts property-page controls in a tabbed dialog, acting as their OLE container. Pages are added
 * first, because Create builds one tab and one site window for each and activates the controls in
 * place. RunModal then pumps messages, offering each to PreTranslateMessage before normal
 * dispatch, until the dialog closes. OK and Apply reach the pages that report themselves dirty,
 * and Close takes the controls down before it destroys the window.
 */
#include "standin/options_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "hostapi/Outlook_TLB.h"
#include "shared/win/ansi.h"
#include "shared/win/com_error.h"
#include "shared/win/gdi.h"

namespace pravel::standin {
namespace {

constexpr char kSiteClass[] = "PravelOptionsPageSite";
constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

// A dialog template without controls: caption "Options", Tahoma 8 points.
std::vector<WORD> DialogTemplate() {
  // Sized in WORDs: the 18-byte DLGTEMPLATE takes 9, and the zero fill leaves its control count at
  // 0. `head` must not be used after the first push_back, which may move the buffer.
  std::vector<WORD> t(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
  auto* head = reinterpret_cast<DLGTEMPLATE*>(t.data());
  head->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.push_back(0);  // no menu
  t.push_back(0);  // the dialog class
  for (const wchar_t* s = L"Options"; *s; ++s) t.push_back(*s);
  t.push_back(0);
  // DS_SETFONT requires the point size and then the typeface name right after the title.
  t.push_back(8);
  for (const wchar_t* s = L"Tahoma"; *s; ++s) t.push_back(*s);
  t.push_back(0);
  return t;
}

void RegisterSiteClass() {
  WNDCLASSEXA c{};
  c.cbSize = sizeof c;
  // An earlier dialog may have registered the class already; it stays registered after its windows
  // are gone.
  if (GetClassInfoExA(GetModuleHandleA(nullptr), kSiteClass, &c)) return;
  c.cbSize = sizeof c;
  c.lpfnWndProc = DefWindowProcA;
  c.hInstance = GetModuleHandleA(nullptr);
  c.hCursor = LoadCursor(nullptr, IDC_ARROW);
  c.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  c.lpszClassName = kSiteClass;
  RegisterClassExA(&c);
}

HWND Child(HWND parent, const char* windowClass, const char* text, DWORD style, int id, const RECT& r,
           DWORD exStyle = 0) {
  // For a child window the menu parameter carries the control id, which WM_COMMAND and GetDlgItem
  // use.
  HWND w = CreateWindowExA(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  if (!w) throw std::runtime_error(std::string("cannot create the options dialog's ") + windowClass);
  SendMessageA(w, WM_SETFONT, SendMessageA(parent, WM_GETFONT, 0, 0), FALSE);
  return w;
}

}  // namespace

OptionsDialog::OptionsDialog() = default;

OptionsDialog::~OptionsDialog() { Close(IDCANCEL); }

void OptionsDialog::AddPage(const std::string& title, ComPtr<IUnknown> control) {
  Page page;
  page.title = title;
  page.control = std::move(control);
  pages_.push_back(std::move(page));
}

void OptionsDialog::AddPage(const std::string& title, const std::string& progId) {
  CLSID clsid;
  Check(CLSIDFromProgID(AnsiToWide(progId).c_str(), &clsid));
  ComPtr<IUnknown> control;
  // COM must already be initialised on this thread.
  Check(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(control.Put())));
  AddPage(title, std::move(control));
}

// Does nothing while the window is up. The order matters: Activate hands the frame to each site
// and fits the control to a site window that Layout has made, and SelectPage then hides all pages
// but the first.
void OptionsDialog::Create(HWND owner) {
  if (window_) return;
  RegisterSiteClass();
  frame_ = DialogFrame::Create(*this);
  std::vector<WORD> dialog = DialogTemplate();
  window_ = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<DLGTEMPLATE*>(dialog.data()),
                                       owner, DialogProc, reinterpret_cast<LPARAM>(this));
  if (!window_) throw std::runtime_error("cannot create the options dialog");
  Layout(PageArea());
  for (Page& page : pages_) Activate(page);
  SelectPage(0);
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  // The selected page gets the focus, on its first control.
  if (!pages_.empty() && pages_[0].object)
    pages_[0].object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, pages_[0].site.Get(), 0, pages_[0].window, nullptr);
}

SIZE OptionsDialog::PageArea() const {
  SIZE area{0, 0};
  for (const Page& page : pages_) {
    ComPtr<IOleObject> object = ComPtr<IOleObject>::Query(page.control.Get());
    SIZEL extent{};
    if (!object || FAILED(object->GetExtent(DVASPECT_CONTENT, &extent))) continue;
    // Extents are in HIMETRIC, 2540 to the inch: 5080 at 96 dpi gives 5080 * 96 / 2540 = 192
    // pixels. Width and height are maximised separately, so the area may match no single page.
    area.cx = std::max<LONG>(area.cx, MulDiv(extent.cx, ScreenDpi(LOGPIXELSX), 2540));
    area.cy = std::max<LONG>(area.cy, MulDiv(extent.cy, ScreenDpi(LOGPIXELSY), 2540));
  }
  // Used when no page gave a usable extent, and scaled from sizes meant for 96 dpi.
  if (!area.cx || !area.cy) area = {MulDiv(411, ScreenDpi(LOGPIXELSX), 96), MulDiv(376, ScreenDpi(LOGPIXELSY), 96)};
  return area;
}

void OptionsDialog::Layout(SIZE area) {
  // The tab control lies under the pages' sites, which come first in the
  // window order: a page's controls, then the tabs, OK, Cancel and Apply.
  tabs_ = Child(window_, WC_TABCONTROLA, "", WS_CLIPSIBLINGS | WS_TABSTOP, kTabsId, {0, 0, 0, 0});
  for (size_t i = 0; i < pages_.size(); ++i) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = pages_[i].title.data();
    SendMessageA(tabs_, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
  RECT tabs{0, 0, area.cx, area.cy};
  // TRUE turns the wanted page area into the tab control's full rectangle, whose left and top come
  // out negative. From -4, -24 the offset moves it by 11 and 31, so that it starts at 7, 7.
  SendMessageA(tabs_, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&tabs));
  OffsetRect(&tabs, kMargin - tabs.left, kMargin - tabs.top);
  SetWindowPos(tabs_, nullptr, tabs.left, tabs.top, tabs.right - tabs.left, tabs.bottom - tabs.top,
               SWP_NOZORDER | SWP_NOACTIVATE);

  const int width = tabs.right + kMargin;
  const int top = tabs.bottom + kMargin;
  // Lines the buttons up with the tab control's right edge. With tabs.right at 400, width is 407
  // and left is 407 - 7 - 225 - 12 = 163; the third button then ends at 163 + 162 + 75 = 400.
  int left = width - kMargin - 3 * kButtonWidth - 2 * kButtonGap;
  for (auto [id, text, style] : {std::tuple{IDOK, "OK", DWORD(BS_DEFPUSHBUTTON)},
                                 std::tuple{IDCANCEL, "Cancel", DWORD(BS_PUSHBUTTON)},
                                 std::tuple{kApplyId, "&Apply", DWORD(BS_PUSHBUTTON | WS_DISABLED)}}) {
    Child(window_, "Button", text, WS_TABSTOP | style, id, {left, top, left + kButtonWidth, top + kButtonHeight});
    left += kButtonWidth + kButtonGap;
  }

  RECT display;
  GetClientRect(tabs_, &display);
  // FALSE goes the other way, from the control's rectangle to its page area. The result is
  // relative to the tab control, but the sites are children of the dialog, so it has to be mapped;
  // 2 means the RECT's two corner points.
  SendMessageA(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  MapWindowPoints(tabs_, window_, reinterpret_cast<POINT*>(&display), 2);
  for (Page& page : pages_) {
    // WS_EX_CONTROLPARENT lets Tab navigation step into the page's own controls.
    page.window = Child(window_, kSiteClass, "", WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, display, WS_EX_CONTROLPARENT);
    SetWindowPos(page.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }

  RECT frame{0, 0, width, top + kButtonHeight + kMargin};
  AdjustWindowRectEx(&frame, GetWindowLongA(window_, GWL_STYLE), FALSE, GetWindowLongA(window_, GWL_EXSTYLE));
  const int w = frame.right - frame.left;
  const int h = frame.bottom - frame.top;
  SetWindowPos(window_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2,
               w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void OptionsDialog::Activate(Page& page) {
  page.object = ComPtr<IOleObject>::Query(page.control.Get());
  // A control without IOleObject keeps its tab and an empty site window; its site and oleControl
  // stay null, which is why they are tested before use elsewhere.
  if (!page.object) return;
  page.site = PageSite::Create(*this, frame_, page.window);
  IOleClientSite* site = page.site.Get();
  DWORD misc = 0;
  page.object->GetMiscStatus(DVASPECT_CONTENT, &misc);
  // Some controls need their site before their state is initialised, and this flag tells which.
  // Just one of the two SetClientSite calls runs; if GetMiscStatus leaves `misc` at 0, it is the
  // later one.
  if (misc & OLEMISC_SETCLIENTSITEFIRST) page.object->SetClientSite(site);
  if (auto persist = ComPtr<IPersistStreamInit>::Query(page.control.Get())) persist->InitNew();
  if (!(misc & OLEMISC_SETCLIENTSITEFIRST)) page.object->SetClientSite(site);
  page.object->SetHostNames(L"Outlook", L"Options");

  RECT pos;
  GetClientRect(page.window, &pos);
  // The reverse of PageArea's conversion: 192 pixels at 96 dpi become 5080. The control gets the
  // size of its site, which may be larger than the extent it asked for.
  SIZEL extent{MulDiv(pos.right, 2540, ScreenDpi(LOGPIXELSX)), MulDiv(pos.bottom, 2540, ScreenDpi(LOGPIXELSY))};
  page.object->SetExtent(DVASPECT_CONTENT, &extent);
  page.object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, page.window, &pos);

  page.oleControl = ComPtr<IOleControl>::Query(page.control.Get());
  page.info = {};
  page.info.cb = sizeof page.info;
  if (page.oleControl) page.oleControl->GetControlInfo(&page.info);
}

int OptionsDialog::SelectedPage() const {
  return tabs_ ? static_cast<int>(SendMessageA(tabs_, TCM_GETCURSEL, 0, 0)) : -1;
}

void OptionsDialog::SelectPage(int index) {
  if (index < 0 || index >= PageCount()) return;
  // After a click the tab control has already moved its selection, so shown_ is what still names
  // the page being left.
  if (shown_ >= 0 && shown_ != index) {
    if (auto object = ComPtr<IOleInPlaceObject>::Query(pages_[shown_].control.Get())) object->UIDeactivate();
  }
  shown_ = index;
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so this does not lead back here through HandleMessage.
  SendMessageA(tabs_, TCM_SETCURSEL, index, 0);
  for (int i = 0; i < PageCount(); ++i) ShowWindow(pages_[i].window, i == index ? SW_SHOW : SW_HIDE);
}

// Asks the tab control itself, so a dialog handle is enough. The 64-byte buffer limits a title to
// 63 bytes.
std::vector<std::string> TabTitles(HWND dialog) {
  HWND tabs = GetDlgItem(dialog, OptionsDialog::kTabsId);
  std::vector<std::string> titles;
  const int count = static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[64] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(tabs, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
    titles.push_back(text);
  }
  return titles;
}

// True means the message is dealt with and must not be dispatched again.
bool OptionsDialog::PreTranslateMessage(MSG& message) {
  if (!window_ || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) return false;
  if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
      // Going back adds PageCount() - 1 to keep the remainder from turning negative: with 3 pages,
      // Shift on page 0 gives (0 + 2) % 3 = 2.
      int step = GetKeyState(VK_SHIFT) < 0 ? PageCount() - 1 : 1;
      if (PageCount()) SelectPage((SelectedPage() + step) % PageCount());
      return true;
    }
    // The active control first, as OLE containers do.
    if (active_ && active_->TranslateAccelerator(&message) == S_OK) return true;
    // The access keys of the selected page, while the focus is outside it.
    int selected = SelectedPage();
    if (message.message == WM_SYSCHAR && selected >= 0) {
      Page& page = pages_[selected];
      WORD command = 0;
      if (page.oleControl && page.info.hAccel &&
          IsAccelerator(page.info.hAccel, page.info.cAccel, &message, &command)) {
        page.oleControl->OnMnemonic(&message);
        return true;
      }
    }
  }
  // Handles Tab, the arrow keys and the buttons' access keys, and turns Enter and Esc into
  // commands. It dispatches what it processes, so its result must reach the message loop.
  return IsDialogMessageA(window_, &message);
}

int OptionsDialog::RunModal(HWND owner) {
  Create(owner);
  // Disabled only after Create, so an exception from there does not leave the owner disabled.
  if (owner) EnableWindow(owner, FALSE);
  MSG message;
  while (IsOpen()) {
    BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      // The WM_QUIT taken here is meant for the outer message loop too, so it is posted again with
      // its exit code.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got < 0) break;
    if (!PreTranslateMessage(message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  if (owner) EnableWindow(owner, TRUE);
  // Returns at once if a button has closed the dialog, so result_ keeps that button's value; after
  // WM_QUIT or a GetMessage error the result is IDCANCEL.
  Close(IDCANCEL);
  return result_;
}

void OptionsDialog::ApplyPages() {
  for (Page& page : pages_) {
    ComPtr<PropertyPage> property = ComPtr<PropertyPage>::Query(page.control.Get());
    VARIANT_BOOL dirty = VARIANT_FALSE;
    // Pages that lack PropertyPage or fail the Dirty query are passed over.
    if (property && SUCCEEDED(property->get_Dirty(&dirty)) && dirty) property->Apply();
  }
}

// Controls are closed and parted from their sites while the windows still exist. Sites and frame
// are reference-counted and may outlive the dialog, hence the Detach calls. The page list is
// emptied too, so pages must be added again before another Create.
void OptionsDialog::Close(int result) {
  if (!window_) return;
  result_ = result;
  active_.Reset();
  for (Page& page : pages_) {
    if (page.object) {
      page.object->Close(OLECLOSE_NOSAVE);
      page.object->SetClientSite(nullptr);
    }
    if (page.site) page.site->Detach();
  }
  pages_.clear();
  frame_->Detach();
  frame_.Reset();
  HWND window = window_;
  // Cleared before DestroyWindow, so that a call to Close during destruction finds no window and
  // returns.
  window_ = nullptr;
  tabs_ = nullptr;
  shown_ = -1;
  DestroyWindow(window);
}

void OptionsDialog::SetActiveObject(IOleInPlaceActiveObject* object) {
  active_ = ComPtr<IOleInPlaceActiveObject>::Borrow(object);
}

// All pages are asked again, as the call does not say which control changed. Clearing info first
// keeps a failed query from leaving an old accelerator table behind.
void OptionsDialog::ControlInfoChanged() {
  for (Page& page : pages_) {
    page.info = {};
    page.info.cb = sizeof page.info;
    if (page.oleControl) page.oleControl->GetControlInfo(&page.info);
  }
}

INT_PTR CALLBACK OptionsDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    // FALSE keeps the system from setting the focus itself; Create does that once the pages are
    // active.
    return FALSE;
  }
  auto* dialog = reinterpret_cast<OptionsDialog*>(GetWindowLongPtrA(window, DWLP_USER));
  // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when no pointer is stored yet.
  return dialog ? dialog->HandleMessage(message, wParam, lParam) : FALSE;
}

INT_PTR OptionsDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          // Must come before Close, which empties the page list.
          ApplyPages();
          Close(IDOK);
          return TRUE;
        case IDCANCEL:
          Close(IDCANCEL);
          return TRUE;
        case kApplyId:
          ApplyPages();
          return TRUE;
      }
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->hwndFrom == tabs_ && header->code == TCN_SELCHANGE) {
        SelectPage(SelectedPage());
        return TRUE;
      }
      break;
    }
  }
  return FALSE;
}

}  // namespace pravel::standin
