#pragma once
// The "Pravel" page of Outlook's options dialog: the archive type, the
// extraction note, and the engine's settings dialog, sampler and about box.
// Every change is stored in the settings key the moment it is made.
#include <windows.h>

#include "Outlook_TLB.h"
#include "PvOutlook_TLB.h"
#include "form.h"

namespace pravel {

// The maker's lines in the About box.
inline constexpr char kAboutTitle[] = "Pravel Outlook Add-In";
inline constexpr char kMakerCopyright[] = "Copyright (C) 2002 Tolvane Research Labs. All rights reserved.";
inline constexpr char kAboutCredits[] = "Designed and engineered at Tolvane Research Labs.";
inline constexpr char kMakerWebAddress[] = "http://www.example.com/pravel/";
// The profile whose settings the engine's dialog edits.
inline constexpr char kShellProfile[] = "Shell";

inline constexpr char kRefusalText[] =
    "Administrative rights required. Please contact your system administrator for help.";
inline constexpr char kRefusalCaption[] = "Unable to change Pravel setting";

// The form's layout: its components in creation order.
extern const FormLayout kToolsOptionsPageLayout;

class TToolsOptionsPage final : public Form, public PropertyPage, public IToolsOptionsPage {
 public:
  // The form of the ActiveX control `control`: reference counting and
  // IDispatch are the control's.
  TToolsOptionsPage(FormOwner& owner, IDispatch& control);

  // Reads the settings and the engine's list into the controls; raises when a
  // setting cannot be read (or, on opening, stored).
  void Initialize();

  // The form's own interfaces, PropertyPage and IToolsOptionsPage.
  bool FindInterface(REFIID iid, void** object);
  static TToolsOptionsPage* FromWindow(HWND window);

  // IUnknown and IDispatch, the control's.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

  // PropertyPage: the page takes no part in the dialog's OK, Apply and Cancel.
  HRESULT STDMETHODCALLTYPE GetPageInfo(BSTR* helpFile, long* helpContext) override;
  HRESULT STDMETHODCALLTYPE get_Dirty(VARIANT_BOOL* dirty) override;
  HRESULT STDMETHODCALLTYPE Apply() override;

  void ArchiveTypesChange(HWND sender);
  void NoteClick(HWND sender);
  void Button1Click(HWND sender);
  void Button2Click(HWND sender);
  void Button4Click(HWND sender);

 private:
  void OnCommand(HWND control, int code) override;
  bool WriteAllowed() const;
  std::string SelectedArchiveType() const;

  IDispatch& control_;
  HWND ArchiveTypes;
  HWND Button1;
  HWND Button2;
  HWND Button4;
  HWND Note;
};

}  // namespace pravel
