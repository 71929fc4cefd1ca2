/*
 * Gathers the pages that callers pass to Add into an ordered list, which C++ code then reads
 * through Pages. Over COM only the count, class and application can be read back; Item, Remove and
 * the session answer E_NOTIMPL. A failure set through FailAdd is tested in Add before anything is
 * stored.
 */
#include "standin/options_pages.h"

namespace pravel::standin {
namespace {

// Outlook's OlObjectClass value for a PropertyPages collection.
constexpr long olPropertyPages = 71;

}  // namespace

// The pointer is kept without a reference, so the application must outlive this collection.
OptionsPages::OptionsPages(IDispatch* application) : application_(application) {}

HRESULT OptionsPages::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_PropertyPages) {
    *object = static_cast<PropertyPages*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG OptionsPages::AddRef() { return references_.AddRef(); }
// Reaching zero deletes nothing: the count is only a record, and whoever constructed the object
// owns it.
ULONG OptionsPages::Release() { return references_.Release(); }

HRESULT OptionsPages::get_Application(IDispatch** application) {
  if (!application) return E_POINTER;
  *application = application_;
  if (application_) application_->AddRef();
  return S_OK;
}

HRESULT OptionsPages::get_Class(long* objectClass) {
  if (!objectClass) return E_POINTER;
  *objectClass = olPropertyPages;
  return S_OK;
}

HRESULT OptionsPages::get_Session(IDispatch** session) {
  if (session) *session = nullptr;
  return E_NOTIMPL;
}

HRESULT OptionsPages::get_Parent(IDispatch** parent) { return get_Application(parent); }

HRESULT OptionsPages::get_Count(long* count) {
  if (!count) return E_POINTER;
  *count = static_cast<long>(pages_.size());
  return S_OK;
}

HRESULT OptionsPages::Item(VARIANT, IDispatch** item) {
  if (item) *item = nullptr;
  return E_NOTIMPL;
}

HRESULT OptionsPages::Add(VARIANT page, BSTR title) {
  // Counted before the failure test, so refused calls show in AddCalls too.
  ++addCalls_;
  if (FAILED(addFailure_) &&
      (failingTitle_.empty() || failingTitle_ == std::wstring(title ? title : L"", SysStringLen(title))))
    return addFailure_;
  Page added;
  // The caller keeps its VARIANT; the collection keeps a copy.
  if (HRESULT hr = VariantCopy(added.page.Put(), &page); FAILED(hr)) return hr;
  // SysStringLen gives 0 for a null title, which is stored as an empty one.
  added.title.assign(title ? title : L"", SysStringLen(title));
  pages_.push_back(std::move(added));
  return S_OK;
}

HRESULT OptionsPages::Remove(VARIANT) { return E_NOTIMPL; }

}  // namespace pravel::standin
