#pragma once
// The parts of Outlook's object model that the add-in uses: the Application
// events, the events of the Inspectors collection and of each Inspector (a
// window showing one item), the options dialog's PropertyPages and the
// PropertyPage a page implements, and the values the add-in reads or passes.
// Inspectors, items, their attachments and recipients are reached late-bound
// by name.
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

// {00063079-0000-0000-C000-000000000046}: the dispinterface the Inspectors
// collection raises its event on.
inline constexpr IID DIID_InspectorsEvents = {
    0x00063079, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

enum InspectorsEventsDispid : DISPID {
  DISPID_NewInspector = 0xF001,  // Inspector (IDispatch)
};

// {0006307D-0000-0000-C000-000000000046}: the dispinterface an Inspector
// raises its events on; none of them has arguments.
inline constexpr IID DIID_InspectorEvents = {
    0x0006307D, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

enum InspectorEventsDispid : DISPID {
  DISPID_InspectorActivate = 0xF001,
  DISPID_InspectorDeactivate = 0xF006,
  DISPID_InspectorClose = 0xF008,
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

// An item's Class (OlObjectClass): a mail item.
inline constexpr long olMail = 43;

// Recipient.Type for a mail item (OlMailRecipientType).
inline constexpr long olOriginator = 0;
inline constexpr long olTo = 1;
inline constexpr long olCC = 2;
inline constexpr long olBCC = 3;

// Inspector.EditorType (OlEditorType): with olEditorWord, Word is the e-mail
// editor and the window's command bars are Word's, shared among its windows.
inline constexpr long olEditorText = 1;
inline constexpr long olEditorHTML = 2;
inline constexpr long olEditorRTF = 3;
inline constexpr long olEditorWord = 4;

// The Ribbon ids Outlook asks an add-in's GetCustomUI for, one per kind of
// message window.
inline constexpr wchar_t kRibbonMailCompose[] = L"Microsoft.Outlook.Mail.Compose";
inline constexpr wchar_t kRibbonMailRead[] = L"Microsoft.Outlook.Mail.Read";

// A recipient's SMTP address, read through its PropertyAccessor (Outlook 2007
// and later) when its AddressEntry.Type is "EX".
inline constexpr wchar_t kPrSmtpAddress[] = L"http://schemas.microsoft.com/mapi/proptag/0x39FE001E";
