// The page as Outlook sees it: the control object and the form's
// interfaces, their query order and identity, the lifetime they share, the
// PropertyPage methods, and the control's own information.
#include <gtest/gtest.h>
#include <windows.h>
#include <olectl.h>

#include <functional>
#include <string>
#include <vector>

#include "options/page_control.h"
#include "shared/settings.h"
#include "shared/win/bstr.h"
#include "shared/win/object_count.h"
#include "tests/options/failing_allocation.h"
#include "tests/options/page_fixture.h"
#include "tests/support/aggregator.h"
#include "tests/support/debug_output.h"
#include "tests/support/registry_util.h"

namespace pravel::test {
namespace {

// Each test starts with three archive types offered and ZIP stored, and the settings are deleted
// afterwards, so a type that one test stores can't reach the next.
class PageControl : public testing::Test {
 protected:
  void SetUp() override {
    fake_engine::Offer("ZIP,TAR,TGZ");
    SetSettings("ZIP", "yes");
  }
  void TearDown() override { DeleteSettings(); }
};

// Gives back the bare interface pointer with its reference already released, so tests can compare
// pointers without cleaning up. The pointer is good only while something else, here the Page,
// holds the object. T has to be the interface that iid names, since the cast from void* checks
// nothing. A failed query gives null.
template <class T>
T* QueryRaw(IUnknown* from, REFIID iid) {
  void* p = nullptr;
  if (FAILED(from->QueryInterface(iid, &p))) return nullptr;
  from->Release();  // the test holds the object anyway
  return static_cast<T*>(p);
}

TEST_F(PageControl, QueriesComeFromTheFormFirstAndIUnknownFromTheControl) {
  Page page;
  IUnknown* control = page.control.Get();
  EXPECT_EQ(QueryRaw<PropertyPage>(control, IID_PropertyPage), static_cast<PropertyPage*>(page.form));
  EXPECT_EQ(QueryRaw<IToolsOptionsPage>(control, IID_IToolsOptionsPage), static_cast<IToolsOptionsPage*>(page.form));
  IUnknown* identity = QueryRaw<IUnknown>(control, IID_IUnknown);
  EXPECT_EQ(identity, control);
  // Compared as void* so that the raw addresses count: IUnknown must not be answered with the
  // form's own base.
  EXPECT_NE(static_cast<void*>(identity), static_cast<void*>(static_cast<PropertyPage*>(page.form)));

  // The form's interfaces are the control's: same identity, same other interfaces.
  PropertyPage* property = page.form;
  // COM's identity rule: asking for IUnknown through whichever interface has to give the same
  // pointer, or a container takes one object for two.
  EXPECT_EQ(QueryRaw<IUnknown>(property, IID_IUnknown), identity);
  EXPECT_NE(QueryRaw<IOleObject>(property, IID_IOleObject), nullptr);
  // Goes from the control to IOleObject and from there to PropertyPage, and must arrive at the
  // same pointer as the direct query.
  EXPECT_EQ(QueryRaw<PropertyPage>(QueryRaw<IOleObject>(control, IID_IOleObject), IID_PropertyPage), property);

  // What a container asks for.
  for (const IID* iid : {&IID_IDispatch, &IID_IOleObject, &IID_IOleWindow, &IID_IOleInPlaceObject,
                         &IID_IOleInPlaceActiveObject, &IID_IOleControl, &IID_IViewObject, &IID_IViewObject2,
                         &IID_IPersist, &IID_IPersistStreamInit, &IID_IProvideClassInfo})
    EXPECT_NE(QueryRaw<IUnknown>(control, *iid), nullptr);
  // Starts as a non-null value, so the null afterwards proves that the failed query wrote to it.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(control->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
}

TEST_F(PageControl, TheFormLivesAsLongAsAnyReference) {
  // Counts are compared as differences, so objects that exist already don't matter. Control and
  // form together add one.
  const long before = ObjectCount();
  ComPtr<PropertyPage> property;
  HWND window;
  {
    Page page;
    EXPECT_EQ(ObjectCount() - before, 1);
    window = page.window;
    // Takes a reference of its own, which outlives the Page at the end of the block.
    property = ComPtr<PropertyPage>::Query(page.control.Get());
  }
  // A reference to the form's interface holds the control and so the form.
  EXPECT_EQ(ObjectCount() - before, 1);
  EXPECT_TRUE(IsWindow(window));
  property.Reset();
  EXPECT_EQ(ObjectCount() - before, 0);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(PageControl, ACreationForAnInterfaceTheControlLacksFreesIt) {
  const long before = ObjectCount();
  void* object = reinterpret_cast<void*>(1);
  // E_NOINTERFACE alone would not show a leak; the object count back at its old value does.
  EXPECT_EQ(CreateToolsOptionsPage(nullptr, IID_IClassFactory, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(ObjectCount() - before, 0);
}

TEST_F(PageControl, AggregatedTheOuterObjectIsTheIdentity) {
  const long before = ObjectCount();
  Aggregator outer;
  void* none = reinterpret_cast<void*>(1);
  // Under aggregation only IUnknown may be asked for at creation, because the outer object needs
  // the inner one's own, non-delegating IUnknown. A refused request must leave neither a pointer
  // nor an object behind.
  EXPECT_EQ(CreateToolsOptionsPage(&outer, IID_PropertyPage, &none), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(ObjectCount() - before, 0);

  ASSERT_EQ(CreateToolsOptionsPage(&outer, IID_IUnknown, reinterpret_cast<void**>(outer.inner.Put())),
            S_OK);
  EXPECT_EQ(ObjectCount() - before, 1);
  auto property = ComPtr<PropertyPage>::Query(static_cast<IUnknown*>(&outer));
  ASSERT_TRUE(property);
  // The form's interface counts on the outer object and answers for it.
  EXPECT_EQ(outer.references, 2u);
  // A raw pointer, so the reference that the query adds is released by hand below; otherwise the
  // later count of 1 would not come out.
  IUnknown* identity = nullptr;
  ASSERT_EQ(property->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
  identity->Release();
  EXPECT_TRUE(ComPtr<IOleObject>::Query(property.Get()));
  // Released before the inner object: this reference is counted on the outer object and would not
  // keep the control alive, so the other order would leave the pointer dangling. The count falls
  // from 2 to the outer object's own 1.
  property.Reset();
  EXPECT_EQ(outer.references, 1u);
  outer.inner.Reset();
  EXPECT_EQ(ObjectCount() - before, 0);
}

// Dirty's flag is an out argument: always written, never dirty. GetPageInfo's
// are in and out: the page offers no help and leaves them as they came.
TEST_F(PageControl, NeverDirtyAndGetPageInfoLeavesTheCallersValues) {
  Page page;
  auto property = ComPtr<PropertyPage>::Query(page.control.Get());
  ASSERT_TRUE(property);
  // The third value is neither VARIANT_TRUE nor VARIANT_FALSE, which shows that the flag is
  // overwritten whatever it held.
  for (VARIANT_BOOL given : {VARIANT_FALSE, VARIANT_TRUE, static_cast<VARIANT_BOOL>(0x1234)}) {
    VARIANT_BOOL dirty = given;
    EXPECT_EQ(property->get_Dirty(&dirty), S_OK);
    EXPECT_EQ(dirty, VARIANT_FALSE);
  }
  EXPECT_EQ(property->get_Dirty(nullptr), E_POINTER);
  Bstr helpFile(L"outlook.hlp");
  BSTR given = helpFile.Get();
  // The method gets the address of a copy, while helpFile keeps ownership. An equal pointer shows
  // that the string was not replaced, and the unchanged text that it was not written over in
  // place.
  BSTR passed = given;
  long context = 4711;
  EXPECT_EQ(property->GetPageInfo(&passed, &context), S_OK);
  EXPECT_EQ(passed, given);
  EXPECT_EQ(helpFile.View(), L"outlook.hlp");
  EXPECT_EQ(context, 4711);
}

// Fields not given here, lParam among them, are zero.
MSG Message(HWND window, UINT message, WPARAM wParam) {
  MSG m{};
  m.hwnd = window;
  m.message = message;
  m.wParam = wParam;
  return m;
}

// Memory that runs out in a method a container calls is that method's
// E_OUTOFMEMORY, and traced: nothing is thrown into the container.
TEST_F(PageControl, MemoryRunningOutInAMethodIsItsHresult) {
  // The page and both interfaces are obtained while memory is still available, so that the failure
  // can only hit the method under test.
  Page page;
  auto control = ComPtr<IOleControl>::Query(page.control.Get());
  auto active = ComPtr<IOleInPlaceActiveObject>::Query(page.control.Get());
  // Each entry pairs the name expected in the trace with a call that can be repeated: once without
  // memory and once with it. TranslateAccelerator appears twice, for an Alt character and for Tab.
  const struct {
    const char* method;
    std::function<HRESULT()> call;
  } calls[] = {
      {"GetControlInfo",
       [&] {
         CONTROLINFO info{};
         info.cb = sizeof info;
         return control->GetControlInfo(&info);
       }},
      {"TranslateAccelerator",
       [&] {
         MSG key = Message(page["Button4"], WM_SYSCHAR, 'a');
         return active->TranslateAccelerator(&key);
       }},
      {"TranslateAccelerator",
       [&] {
         MSG tab = Message(page["Button4"], WM_KEYDOWN, VK_TAB);
         return active->TranslateAccelerator(&tab);
       }},
      {"OnMnemonic",
       [&] {
         MSG key = Message(page.window, WM_SYSCHAR, 'a');
         return control->OnMnemonic(&key);
       }},
  };
  for (const auto& c : calls) {
    DebugOutput trace;
    // Set immediately before the call, after the trace capture exists, so that the failing
    // allocation is the method's and not one of the test's own.
    FailNextAllocation();
    EXPECT_EQ(c.call(), E_OUTOFMEMORY) << c.method;
    EXPECT_EQ(trace.Lines(),
              std::vector<std::string>{std::string("Pravel: ") + c.method + " failed (HRESULT 0x8007000E): std::bad_alloc\n"});
    // With memory again, the method works.
    EXPECT_TRUE(SUCCEEDED(c.call())) << c.method;
  }
}

TEST_F(PageControl, ApplyStoresNothingFurther) {
  Page page;
  // Index 0 is the entry for not compressing, so with ZIP, TAR and TGZ offered, index 2 is TAR.
  // The choice is stored at once, before Apply is called.
  page.Choose(2);
  EXPECT_EQ(StoredArchiveType(), "TAR");
  // A change made elsewhere after the user's stays: Apply writes nothing.
  SetString(HKEY_CURRENT_USER, settings::kKeyPath, settings::kArchiveTypeValue, "TGZ");
  auto property = ComPtr<PropertyPage>::Query(page.control.Get());
  EXPECT_EQ(property->Apply(), S_OK);
  EXPECT_EQ(StoredArchiveType(), "TGZ");
  // Apply doesn't read the registry back into the page either: the list still shows TAR while TGZ
  // is stored.
  EXPECT_EQ(page.SelectedText(), "TAR");
}

TEST_F(PageControl, TypeInformationOfIToolsOptionsPage) {
  Page page;
  auto fromControl = ComPtr<IDispatch>::Query(page.control.Get());
  IDispatch* fromForm = static_cast<PropertyPage*>(page.form);
  // Both ways to IDispatch, through the control and directly from the form, must give the same
  // answers.
  for (IDispatch* dispatch : {fromControl.Get(), fromForm}) {
    UINT count = 0;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(dispatch->GetTypeInfo(0, 0, info.Put()), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, IID_IToolsOptionsPage);
    // The attributes belong to the type information and have to go back to the same object that
    // handed them out.
    info->ReleaseTypeAttr(attr);
    // The interface has no members of its own.
    LPOLESTR name = const_cast<LPOLESTR>(L"Apply");
    DISPID id = 0;
    // Apply is a method of PropertyPage, yet late binding by name doesn't find it, because the
    // names come from IToolsOptionsPage alone.
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), DISP_E_UNKNOWNNAME);
    DISPPARAMS none{};
    EXPECT_EQ(dispatch->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
  }
  auto provide = ComPtr<IProvideClassInfo>::Query(page.control.Get());
  ComPtr<ITypeInfo> coclass;
  ASSERT_EQ(provide->GetClassInfo(coclass.Put()), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, CLSID_ToolsOptionsPage);
  EXPECT_EQ(attr->typekind, TKIND_COCLASS);
  coclass->ReleaseTypeAttr(attr);
}

TEST_F(PageControl, WhatTheControlTellsItsContainer) {
  Page page;
  auto object = ComPtr<IOleObject>::Query(page.control.Get());
  DWORD misc = 0;
  EXPECT_EQ(object->GetMiscStatus(DVASPECT_CONTENT, &misc), S_OK);
  EXPECT_EQ(misc, 0x32191u);
  CLSID clsid{};
  EXPECT_EQ(object->GetUserClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_ToolsOptionsPage);
  auto persist = ComPtr<IPersistStreamInit>::Query(page.control.Get());
  EXPECT_EQ(persist->InitNew(), S_OK);
  // S_FALSE means unchanged here, and S_OK would mean changed, so SUCCEEDED could not tell the two
  // apart.
  EXPECT_EQ(persist->IsDirty(), S_FALSE);

  // Its natural size is the form's, in HIMETRIC.
  SIZEL extent{};
  EXPECT_EQ(object->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
  RECT client;
  GetClientRect(page.window, &client);
  HDC screen = GetDC(nullptr);
  // HIMETRIC has 2540 units to the inch: 480 pixels at 96 dpi are 480 * 2540 / 96 = 12700. Width
  // and height each use the resolution of their own axis.
  EXPECT_EQ(extent.cx, MulDiv(client.right, 2540, GetDeviceCaps(screen, LOGPIXELSX)));
  EXPECT_EQ(extent.cy, MulDiv(client.bottom, 2540, GetDeviceCaps(screen, LOGPIXELSY)));
  ReleaseDC(nullptr, screen);

  // Alt plus the access keys of Settings, the sampler, About and the note switch.
  auto control = ComPtr<IOleControl>::Query(page.control.Get());
  CONTROLINFO info{};
  info.cb = sizeof info;
  ASSERT_EQ(control->GetControlInfo(&info), S_OK);
  // Tells the container that the control wants the Enter key itself while it has the focus.
  EXPECT_EQ(info.dwFlags, static_cast<DWORD>(CTRLINFO_EATS_RETURN));
  // GetControlInfo reports the number of entries, which sizes the buffer for the copy.
  std::vector<ACCEL> table(info.cAccel);
  CopyAcceleratorTableA(info.hAccel, table.data(), info.cAccel);
  std::string keys;
  for (const ACCEL& a : table) {
    // FALT without FVIRTKEY makes the key a character code, which is case-sensitive. Each access
    // key therefore needs two entries, and four keys give the eight characters compared below, in
    // table order.
    EXPECT_EQ(a.fVirt, FALT);
    keys += static_cast<char>(a.key);
  }
  EXPECT_EQ(keys, "sSrRoOiI");
}

TEST_F(PageControl, WithoutASiteItCannotBeActivated) {
  Page page;
  auto object = ComPtr<IOleObject>::Query(page.control.Get());
  RECT pos{0, 0, 100, 100};
  // The client site and the parent window are both null, so there is nowhere to activate in place.
  // Which error comes back is left open; what matters is that the form stays hidden and that Close
  // still succeeds on a control that never became active.
  EXPECT_TRUE(FAILED(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, nullptr, &pos)));
  EXPECT_FALSE(IsWindowVisible(page.window));
  EXPECT_EQ(object->Close(OLECLOSE_NOSAVE), S_OK);
}

}  // namespace
}  // namespace pravel::test
