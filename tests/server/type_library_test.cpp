// The type library that OstrelAddIn.dll carries, read back as COM reads it.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleauto.h>

#include <vector>

#include "PvOutlook_TLB.h"
#include "shared/win/ansi.h"
#include "shared/win/bstr.h"
#include "shared/win/com_ptr.h"
#include "tests/server/add_in_library.h"

namespace pravel::test {
namespace {

// The GUIDs Outlook and the registry know the add-in by: never changed.
constexpr GUID kLibId = {0x0D189576, 0xFB1C, 0x4E12, {0xA0, 0xF0, 0x47, 0x1E, 0x6B, 0xA3, 0xBF, 0xC4}};
// The ids are given by value and not taken from PvOutlook_TLB.h, so a change in that header cannot
// change the expectation along with it.
constexpr GUID kIPravel = {0x952E9D9E, 0x8A57, 0x4513, {0xB8, 0x20, 0x06, 0x39, 0xBB, 0x7E, 0xAA, 0x58}};
constexpr GUID kIPravelRibbon = {0xAC516252, 0xE677, 0x40AF, {0x97, 0x0B, 0x24, 0x23, 0x09, 0x52, 0xC0, 0xD2}};
constexpr GUID kPravel = {0xF19B9944, 0xD28A, 0x4AF8, {0x80, 0xA1, 0xD8, 0x77, 0x26, 0x15, 0xCD, 0x63}};
constexpr GUID kIToolsOptionsPage = {0xDFFFE8BB, 0xA4C4, 0x4D1E, {0x89, 0x3A, 0x3C, 0x59, 0x8B, 0xD2, 0x68, 0x35}};
constexpr GUID kToolsOptionsPage = {0x2B6259B9, 0xD6FC, 0x461F, {0x9F, 0xEA, 0x71, 0x49, 0x62, 0x62, 0xEA, 0xED}};
constexpr GUID kIRulesPage = {0xE35ECFE3, 0xBE02, 0x4907, {0xBD, 0x92, 0xA1, 0xB4, 0xD6, 0xEE, 0x4B, 0xB6}};
constexpr GUID kRulesPage = {0x34984026, 0x9E03, 0x49E3, {0xB6, 0x7E, 0xA0, 0xCE, 0x74, 0x39, 0x0C, 0xF8}};

// A dual interface: dual, OLE automation and dispatchable, as its vtable side
// says; its dispatch side, which the library lists, is dual and dispatchable.
constexpr WORD kInterfaceFlags = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
constexpr WORD kDispatchFlags = TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE;

// One row describes one type of the library as its type information reports it; help is empty
// where the type has no description.
struct Expected {
  const char* name;
  TYPEKIND kind;
  GUID guid;
  // Compared only after masking, so flags outside the dual interface set and TYPEFLAG_FCANCREATE
  // are not checked.
  WORD flags;
  const char* help;
};

// A row's position is the type's index in the library, so a new type needs its row at the same
// place. The dual interfaces stand as TKIND_DISPATCH because a library lists their dispatch side;
// the vtable side is reached from there.
const Expected kTypes[] = {
    {"IPravel", TKIND_DISPATCH, kIPravel, kDispatchFlags, "Dispatch interface for Pravel Object"},
    {"IPravelRibbon", TKIND_DISPATCH, kIPravelRibbon, kDispatchFlags, "Ribbon callbacks of the Pravel Object"},
    {"Pravel", TKIND_COCLASS, kPravel, TYPEFLAG_FCANCREATE, "Pravel Object"},
    {"IToolsOptionsPage", TKIND_DISPATCH, kIToolsOptionsPage, kDispatchFlags, ""},
    {"ToolsOptionsPage", TKIND_COCLASS, kToolsOptionsPage, TYPEFLAG_FCANCREATE, ""},
    {"IRulesPage", TKIND_DISPATCH, kIRulesPage, kDispatchFlags, ""},
    {"RulesPage", TKIND_COCLASS, kRulesPage, TYPEFLAG_FCANCREATE, ""},
};

std::string Text(const Bstr& b) { return b.ToAnsi(); }

class TypeLibrary : public testing::Test {
 protected:
  void SetUp() override {
    // REGKIND_NONE loads the library without registering it, so these tests leave the registry
    // alone. If loading fails, the ASSERT keeps the test body from running with a null library.
    ASSERT_EQ(LoadTypeLibEx(AnsiToWide(AddInLibrary::DefaultPath()).c_str(), REGKIND_NONE, library.Put()), S_OK);
  }
  ComPtr<ITypeLib> library;
};

TEST_F(TypeLibrary, IsEmbeddedAsTypelibOne) {
  // Mapped as a data file, the DLL's resources can be read without running its start-up code.
  HMODULE module = LoadLibraryExA(AddInLibrary::DefaultPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(module);
  EXPECT_TRUE(FindResourceA(module, MAKEINTRESOURCEA(1), "TYPELIB"));
  FreeLibrary(module);
}

TEST_F(TypeLibrary, LibraryAttributes) {
  Bstr name, help, helpFile;
  // Index -1 asks for the library itself and not for one of its types. The null argument skips the
  // help context.
  ASSERT_EQ(library->GetDocumentation(-1, name.Put(), help.Put(), nullptr, helpFile.Put()), S_OK);
  EXPECT_EQ(Text(name), "PvOutlook");
  EXPECT_EQ(Text(help), "PvOutlook Library");
  EXPECT_EQ(Text(helpFile), "");

  TLIBATTR* attr = nullptr;
  ASSERT_EQ(library->GetLibAttr(&attr), S_OK);
  // The attributes belong to the library until they are released below. The checks in between use
  // EXPECT, which does not return early and so cannot skip the release.
  EXPECT_TRUE(IsEqualGUID(attr->guid, kLibId));
  EXPECT_EQ(attr->wMajorVerNum, 1);
  EXPECT_EQ(attr->wMinorVerNum, 0);
  EXPECT_EQ(attr->lcid, 0u);
  EXPECT_EQ(attr->syskind, sizeof(void*) == 4 ? SYS_WIN32 : SYS_WIN64);
  EXPECT_TRUE(attr->wLibFlags & LIBFLAG_FCONTROL);
  library->ReleaseTLibAttr(attr);
}

TEST_F(TypeLibrary, SevenTypesInOrder) {
  // Must hold before the loop, which uses one index for both the library and the table.
  ASSERT_EQ(library->GetTypeInfoCount(), std::size(kTypes));
  for (UINT i = 0; i < std::size(kTypes); ++i) {
    const Expected& e = kTypes[i];
    SCOPED_TRACE(e.name);
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(library->GetTypeInfo(i, info.Put()), S_OK);
    Bstr name, help;
    // MEMBERID_NIL asks for the name and help of the type itself, not of a member.
    ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, name.Put(), help.Put(), nullptr, nullptr), S_OK);
    EXPECT_EQ(Text(name), e.name);
    EXPECT_EQ(Text(help), e.help);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, e.kind);
    EXPECT_TRUE(IsEqualGUID(attr->guid, e.guid));
    // The mask also shows what is absent: an interface row expects dual and dispatchable, so an
    // OLE automation or can-create bit would fail it, and a class row expects can-create alone.
    EXPECT_EQ(attr->wTypeFlags & (kInterfaceFlags | TYPEFLAG_FCANCREATE), e.flags);
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 0);
    info->ReleaseTypeAttr(attr);
  }
}

TEST_F(TypeLibrary, InterfacesAddNoMembersToIDispatch) {
  // IPravelRibbon is left out because it does add functions; its own test below covers it.
  for (const GUID* iid : {&kIPravel, &kIToolsOptionsPage, &kIRulesPage}) {
    ComPtr<ITypeInfo> dispatch;
    ASSERT_EQ(library->GetTypeInfoOfGuid(*iid, dispatch.Put()), S_OK);
    // The vtable side of the dual interface: no functions of its own, IDispatch
    // from the standard OLE automation library as its base.
    HREFTYPE vtableRef = 0;
    // On a dual interface, index -1 leads from the dispatch side to the vtable side. The result is
    // a handle that has to be resolved by the same type information.
    ASSERT_EQ(dispatch->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtableRef), S_OK);
    ComPtr<ITypeInfo> vtable;
    ASSERT_EQ(dispatch->GetRefTypeInfo(vtableRef, vtable.Put()), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(vtable->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_INTERFACE);
    EXPECT_EQ(attr->wTypeFlags & kInterfaceFlags, kInterfaceFlags);
    // The count covers functions declared by the interface itself, so those inherited from
    // IDispatch do not appear in it.
    EXPECT_EQ(attr->cFuncs, 0);
    EXPECT_EQ(attr->cVars, 0);
    vtable->ReleaseTypeAttr(attr);

    HREFTYPE baseRef = 0;
    // For an interface, implemented type 0 is its base.
    ASSERT_EQ(vtable->GetRefTypeOfImplType(0, &baseRef), S_OK);
    ComPtr<ITypeInfo> base;
    ASSERT_EQ(vtable->GetRefTypeInfo(baseRef, base.Put()), S_OK);
    ASSERT_EQ(base->GetTypeAttr(&attr), S_OK);
    EXPECT_TRUE(IsEqualGUID(attr->guid, IID_IDispatch));
    // Released by the type information that returned it, and before the variable is used again.
    base->ReleaseTypeAttr(attr);
    ComPtr<ITypeLib> stdole;
    UINT index = 0;
    // The interface id alone would also match a copy of IDispatch inside this library; the
    // containing library shows that it is a reference to the standard one.
    ASSERT_EQ(base->GetContainingTypeLib(stdole.Put(), &index), S_OK);
    TLIBATTR* libAttr = nullptr;
    ASSERT_EQ(stdole->GetLibAttr(&libAttr), S_OK);
    constexpr GUID kStdOle = {0x00020430, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    EXPECT_TRUE(IsEqualGUID(libAttr->guid, kStdOle));
    // Versions 1 and 2 of the standard library share one GUID, so the major version is needed to
    // tell them apart.
    EXPECT_EQ(libAttr->wMajorVerNum, 2);
    stdole->ReleaseTLibAttr(libAttr);
  }
}

TEST_F(TypeLibrary, EachClassHasItsInterfaceAsDefault) {
  // The default interface of Pravel is IPravelRibbon, not IPravel. Since it extends IPravel, one
  // default interface covers both.
  const std::pair<const GUID*, const GUID*> classes[] = {{&kPravel, &kIPravelRibbon},
                                                          {&kToolsOptionsPage, &kIToolsOptionsPage},
                                                          {&kRulesPage, &kIRulesPage}};
  for (const auto& [clsid, iid] : classes) {
    ComPtr<ITypeInfo> coclass;
    ASSERT_EQ(library->GetTypeInfoOfGuid(*clsid, coclass.Put()), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->cImplTypes, 1);
    coclass->ReleaseTypeAttr(attr);
    INT flags = 0;
    ASSERT_EQ(coclass->GetImplTypeFlags(0, &flags), S_OK);
    // Compared for equality, so the interface must be the default and nothing else, such as a
    // source of events.
    EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
    HREFTYPE ref = 0;
    ASSERT_EQ(coclass->GetRefTypeOfImplType(0, &ref), S_OK);
    ComPtr<ITypeInfo> face;
    ASSERT_EQ(coclass->GetRefTypeInfo(ref, face.Put()), S_OK);
    ASSERT_EQ(face->GetTypeAttr(&attr), S_OK);
    EXPECT_TRUE(IsEqualGUID(attr->guid, *iid));
    face->ReleaseTypeAttr(attr);
  }
}

TEST_F(TypeLibrary, IPravelRibbonExtendsIPravelWithTheRibbonsCallbacks) {
  ComPtr<ITypeInfo> dispatch;
  ASSERT_EQ(library->GetTypeInfoOfGuid(kIPravelRibbon, dispatch.Put()), S_OK);
  HREFTYPE vtableRef = 0;
  ASSERT_EQ(dispatch->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtableRef), S_OK);
  ComPtr<ITypeInfo> vtable;
  ASSERT_EQ(dispatch->GetRefTypeInfo(vtableRef, vtable.Put()), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(vtable->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->typekind, TKIND_INTERFACE);
  EXPECT_EQ(attr->wTypeFlags & kInterfaceFlags, kInterfaceFlags);
  // Copied out because the attributes may not be read after their release.
  const WORD functions = attr->cFuncs;
  vtable->ReleaseTypeAttr(attr);

  // Its base is IPravel, unchanged.
  HREFTYPE baseRef = 0;
  ASSERT_EQ(vtable->GetRefTypeOfImplType(0, &baseRef), S_OK);
  ComPtr<ITypeInfo> base;
  ASSERT_EQ(vtable->GetRefTypeInfo(baseRef, base.Put()), S_OK);
  ASSERT_EQ(base->GetTypeAttr(&attr), S_OK);
  EXPECT_TRUE(IsEqualGUID(attr->guid, kIPravel));
  base->ReleaseTypeAttr(attr);

  // Each callback as Office calls it: the IRibbonControl (an IDispatch) first.
  struct Callback {
    const char* name;
    // The dispatch id, by which a caller through IDispatch invokes the method; changing one breaks
    // callers that hold the number.
    MEMBERID id;
    // Only the outermost type of each parameter: VT_PTR says that it is a pointer, not what it
    // points to.
    std::vector<VARTYPE> parameters;
  };
  const Callback expected[] = {
      {"GetCompressPressed", 1, {VT_DISPATCH, VT_PTR}},
      {"OnCompressAction", 2, {VT_DISPATCH, VT_BOOL}},
      {"GetCompressImage", 3, {VT_DISPATCH, VT_PTR}},
  };
  // Counts the interface's own functions, so those of IPravel and IDispatch stay out of it. It
  // also keeps the loop within the table.
  ASSERT_EQ(functions, std::size(expected));
  for (UINT i = 0; i < functions; ++i) {
    SCOPED_TRACE(expected[i].name);
    FUNCDESC* function = nullptr;
    ASSERT_EQ(vtable->GetFuncDesc(i, &function), S_OK);
    Bstr name;
    vtable->GetDocumentation(function->memid, name.Put(), nullptr, nullptr, nullptr);
    EXPECT_EQ(Text(name), expected[i].name);
    EXPECT_EQ(function->memid, expected[i].id);
    // A plain method, not a property getter, even for the callbacks whose names begin with Get.
    EXPECT_EQ(function->invkind, INVOKE_FUNC);
    // The counts must agree before one index is used on both parameter lists.
    ASSERT_EQ(static_cast<size_t>(function->cParams), expected[i].parameters.size());
    for (SHORT p = 0; p < function->cParams; ++p)
      EXPECT_EQ(function->lprgelemdescParam[p].tdesc.vt, expected[i].parameters[p]) << p;
    vtable->ReleaseFuncDesc(function);
  }
}

}  // namespace
}  // namespace pravel::test
