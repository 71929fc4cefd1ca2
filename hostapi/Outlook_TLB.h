#pragma once
// The parts of Outlook's object model that the add-in uses: the Application
// events, the options dialog's PropertyPages and the PropertyPage a page
// implements. Mail items and attachments are reached late-bound by name.
#include <oaidl.h>

// {0006304E-0000-0000-C000-000000000046}: the dispinterface Outlook's
// Application raises its events on.
inline constexpr IID DIID_ApplicationEvents = {
    0x0006304E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// ApplicationEvents' members and their arguments (last one first in DISPPARAMS).
enum ApplicationEventsDispid : DISPID {
  DISPID_ItemSend = 0xF002,         // Item (IDispatch), Cancel (VARIANT_BOOL by reference)
  DISPID_NewMail = 0xF003,          // none
  DISPID_Reminder = 0xF004,         // Item (IDispatch)
  DISPID_OptionsPagesAdd = 0xF005,  // Pages (PropertyPages)
  DISPID_Startup = 0xF006,          // none
  DISPID_Quit = 0xF007,             // none
};

// {00063080-0000-0000-C000-000000000046}
inline constexpr IID IID_PropertyPages = {
    0x00063080, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct PropertyPages : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_Application(IDispatch** Application) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Class(long* Class) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Session(IDispatch** Session) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** Parent) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Count(long* Count) = 0;
  virtual HRESULT STDMETHODCALLTYPE Item(VARIANT Index, IDispatch** Item) = 0;
  virtual HRESULT STDMETHODCALLTYPE Add(VARIANT Page, BSTR Title) = 0;
  virtual HRESULT STDMETHODCALLTYPE Remove(VARIANT Index) = 0;
};
__CRT_UUID_DECL(PropertyPages, 0x00063080, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46)

// {0006307E-0000-0000-C000-000000000046}
inline constexpr IID IID_PropertyPage = {
    0x0006307E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct PropertyPage : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE GetPageInfo(BSTR* HelpFile, long* HelpContext) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Dirty(VARIANT_BOOL* Dirty) = 0;
  virtual HRESULT STDMETHODCALLTYPE Apply() = 0;
};
__CRT_UUID_DECL(PropertyPage, 0x0006307E, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46)

// Attachment types (Attachment.Type; Attachments.Add's Type is olByValue, a
// copy of the file).
inline constexpr long olByValue = 1;
inline constexpr long olByReference = 4;
inline constexpr long olEmbeddeditem = 5;
inline constexpr long olOLE = 6;

// MailItem.BodyFormat (Outlook 2002 and later).
inline constexpr long olFormatPlain = 1;
inline constexpr long olFormatHTML = 2;
inline constexpr long olFormatRichText = 3;
