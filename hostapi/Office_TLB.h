#pragma once
// The parts of Office's shared object model that an add-in meets in Outlook:
// the command-bar button's events and values, and the Ribbon's two
// interfaces. Command bars and their controls are reached late-bound by name.
#include <oaidl.h>

// {000C0351-0000-0000-C000-000000000046}: the dispinterface a
// CommandBarButton raises its events on.
inline constexpr IID DIID__CommandBarButtonEvents = {
    0x000C0351, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// _CommandBarButtonEvents' member and its arguments (last one first in DISPPARAMS).
enum CommandBarButtonEventsDispid : DISPID {
  DISPID_Click = 1,  // Ctrl (the CommandBarButton clicked), CancelDefault (VARIANT_BOOL by reference)
};

// CommandBarControls.Add's Type (MsoControlType): a button.
inline constexpr long msoControlButton = 1;

// CommandBarButton.State (MsoButtonState).
inline constexpr long msoButtonUp = 0;
inline constexpr long msoButtonDown = -1;
inline constexpr long msoButtonMixed = 2;

// CommandBarButton.Style (MsoButtonStyle).
inline constexpr long msoButtonAutomatic = 0;
inline constexpr long msoButtonIcon = 1;
inline constexpr long msoButtonCaption = 2;
inline constexpr long msoButtonIconAndCaption = 3;

// {000C0396-0000-0000-C000-000000000046}: what an add-in answers to put its
// controls on the Ribbon (Office 2007 and later). Office calls it through the
// vtable; GetCustomUI is also member 1 of its dispatch.
inline constexpr IID IID_IRibbonExtensibility = {
    0x000C0396, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IRibbonExtensibility : public IDispatch {
  // The customUI document for one kind of window, or an empty string.
  virtual HRESULT STDMETHODCALLTYPE GetCustomUI(BSTR RibbonID, BSTR* RibbonXml) = 0;
};
__CRT_UUID_DECL(IRibbonExtensibility, 0x000C0396, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46)

inline constexpr DISPID DISPID_GetCustomUI = 1;

// {000C0395-0000-0000-C000-000000000046}: the control that Office passes to
// each Ribbon callback. Its Context is the window the control is on (an
// Inspector in Outlook's message windows).
inline constexpr IID IID_IRibbonControl = {
    0x000C0395, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IRibbonControl : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_Id(BSTR* Id) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Context(IDispatch** Context) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Tag(BSTR* Tag) = 0;
};
__CRT_UUID_DECL(IRibbonControl, 0x000C0395, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46)

enum RibbonControlDispid : DISPID {
  DISPID_RibbonControl_Id = 1,
  DISPID_RibbonControl_Context = 2,
  DISPID_RibbonControl_Tag = 3,
};

// The namespace of a customUI document for Office 2007 and later.
inline constexpr wchar_t kCustomUINamespace[] = L"http://schemas.microsoft.com/office/2006/01/customui";
