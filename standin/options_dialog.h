#pragma once
// The stand-in's Tools > Options dialog: a tab per added page, each page an
// ActiveX control placed in a site of its own and activated in place, with
// OK, Cancel and Apply below. The active control sees the keyboard first, so
// that Tab moves through its controls in its tab order and its access keys
// work; the keys it leaves go to the dialog.
#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <string>
#include <vector>

#include "shared/win/com_ptr.h"
#include "standin/page_site.h"

namespace pravel::standin {

class OptionsDialog final : private SiteOwner {
 public:
  OptionsDialog();
  ~OptionsDialog();
  OptionsDialog(const OptionsDialog&) = delete;
  OptionsDialog& operator=(const OptionsDialog&) = delete;

  // A tab with an existing control.
  void AddPage(const std::string& title, ComPtr<IUnknown> control);
  // A tab whose control is created by its ProgID, as Outlook creates the pages
  // that PropertyPages.Add received; raises when it cannot be created.
  void AddPage(const std::string& title, const std::string& progId);

  // Shows the dialog with every page in place; the first tab is selected.
  void Create(HWND owner);
  // Create, then runs until OK or Cancel closes it: IDOK or IDCANCEL.
  int RunModal(HWND owner);
  // The dialog's and its pages' keyboard handling for one message of the
  // thread; true when it has been handled (then it is not to be dispatched).
  bool PreTranslateMessage(MSG& message);
  // OK or Apply: every page that says it is dirty is applied.
  void ApplyPages();
  // Deactivates and closes every page, releases the controls and destroys the window.
  void Close(int result);

  HWND Handle() const { return window_; }
  bool IsOpen() const { return window_ != nullptr; }
  int Result() const { return result_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  int SelectedPage() const;
  void SelectPage(int index);

  // Control identifiers of the dialog's own controls.
  static constexpr int kTabsId = 0x3020;
  static constexpr int kApplyId = 0x3021;

 private:
  struct Page {
    std::string title;
    ComPtr<IUnknown> control;
    ComPtr<IOleObject> object;
    ComPtr<IOleControl> oleControl;
    ComPtr<PageSite> site;
    HWND window = nullptr;
    CONTROLINFO info{};
  };

  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  SIZE PageArea() const;
  void Layout(SIZE area);
  void Activate(Page& page);

  // SiteOwner
  HWND FrameWindow() override { return window_; }
  void SetActiveObject(IOleInPlaceActiveObject* object) override;
  void ControlInfoChanged() override;

  std::vector<Page> pages_;
  ComPtr<DialogFrame> frame_;
  ComPtr<IOleInPlaceActiveObject> active_;
  HFONT font_ = nullptr;
  HWND window_ = nullptr;
  HWND tabs_ = nullptr;
  int shown_ = -1;
  int result_ = IDCANCEL;
};

// The titles on an options dialog's tabs, read from its tab control as shown.
std::vector<std::string> TabTitles(HWND dialog);

}  // namespace pravel::standin
