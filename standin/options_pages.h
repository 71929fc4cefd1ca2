#pragma once
// The PropertyPages collection that Outlook hands out with OptionsPagesAdd,
// for one opening of its options dialog. It records each page added (the Page
// VARIANT as given, usually a ProgID, and the tab's title) so that the dialog
// can show one tab per page; Add can be made to fail.
#include <string>
#include <utility>
#include <vector>

#include "hostapi/Outlook_TLB.h"
#include "shared/win/variant.h"
#include "standin/no_dispatch_members.h"
#include "standin/reference_count.h"

namespace pravel::standin {

class OptionsPages final : public NoDispatchMembers<PropertyPages> {
 public:
  // `application` answers get_Application and get_Parent; it may be null.
  explicit OptionsPages(IDispatch* application = nullptr);
  OptionsPages(const OptionsPages&) = delete;
  OptionsPages& operator=(const OptionsPages&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE get_Application(IDispatch** application) override;
  HRESULT STDMETHODCALLTYPE get_Class(long* objectClass) override;
  HRESULT STDMETHODCALLTYPE get_Session(IDispatch** session) override;
  HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_Count(long* count) override;
  HRESULT STDMETHODCALLTYPE Item(VARIANT index, IDispatch** item) override;
  HRESULT STDMETHODCALLTYPE Add(VARIANT page, BSTR title) override;
  HRESULT STDMETHODCALLTYPE Remove(VARIANT index) override;

  struct Page {
    Variant page;  // a copy of what Add was given
    std::wstring title;
  };
  // The pages added, in order.
  const std::vector<Page>& Pages() const { return pages_; }
  int AddCalls() const { return addCalls_; }
  // While set to a failure, every Add fails with it and adds nothing (only
  // the Add of that title, when one is given); S_OK ends it.
  void FailAdd(HRESULT hr, std::wstring onlyTitle = {}) {
    addFailure_ = hr;
    failingTitle_ = std::move(onlyTitle);
  }
  long References() const { return references_.Get(); }

 private:
  IDispatch* application_;
  ReferenceCount references_;
  std::vector<Page> pages_;
  int addCalls_ = 0;
  HRESULT addFailure_ = S_OK;
  std::wstring failingTitle_;
};

}  // namespace pravel::standin
