#pragma once
// The "Pravel" page of Outlook's options dialog: the archive type, the
// extraction note, and the engine's settings dialog, sampler and about box.
// It shows the settings in force; every change is stored as the user's own
// the moment it is made, except for a setting a policy fixes, which is shown
// disabled.
#include <windows.h>

#include "PvOutlook_TLB.h"
#include "hostapi/Outlook_TLB.h"
#include "options/page_form.h"

namespace pravel {

// The maker's lines in the About box.
inline constexpr char kAboutTitle[] = "Pravel Outlook Add-In";
inline constexpr char kMakerCopyright[] = "Copyright (C) 2002 Tolvane Research Labs. All rights reserved.";
inline constexpr char kAboutCredits[] = "Designed and engineered at Tolvane Research Labs.";
inline constexpr char kMakerWebAddress[] = "http://www.example.com/pravel/";
// The profile whose settings the engine's dialog edits.
inline constexpr char kShellProfile[] = "Shell";

// The form's layout: its components in creation order, and the line made
// when a policy fixes a setting.
extern const FormLayout kToolsOptionsPageLayout;
extern const ControlLayout kToolsOptionsPagePolicyLine;

class TToolsOptionsPage final : public PageForm, public PageInterfaces<IToolsOptionsPage, IID_IToolsOptionsPage> {
 public:
  // The form of the ActiveX control `control`: reference counting and
  // IDispatch are the control's.
  TToolsOptionsPage(FormOwner& owner, IDispatch& control);

  // Shows the settings in force and the engine's list in the controls.
  void Initialize() override;

  // The form's own interfaces, PropertyPage and IToolsOptionsPage.
  bool FindInterface(REFIID iid, void** object) override { return FindPageInterface(iid, object); }
  static TToolsOptionsPage* FromWindow(HWND window);

  void ArchiveTypesChange(HWND sender);
  void NoteClick(HWND sender);
  void Button1Click(HWND sender);
  void Button2Click(HWND sender);
  void Button4Click(HWND sender);

 private:
  HWND ArchiveTypes;
  HWND Button1;
  HWND Button2;
  HWND Button4;
  HWND Note;
};

}  // namespace pravel
