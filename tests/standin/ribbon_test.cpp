// The stand-in's Ribbon, with an add-in object of the test's own: who is
// asked for IRibbonExtensibility, when GetCustomUI is called and with which
// Ribbon id, what is read from the document, and the callbacks called by
// name with an IRibbonControl whose Context is the window.
#include <gtest/gtest.h>
#include <olectl.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hostapi/Office_TLB.h"
#include "hostapi/Outlook_TLB.h"
#include "shared/win/bstr.h"
#include "shared/win/dispatch.h"
#include "shared/win/utf8.h"
#include "standin/addin_loader.h"
#include "standin/application.h"
#include "standin/mail_item.h"
#include "standin/reference_count.h"
#include "tests/support/com_calls.h"

namespace pravel::test {
namespace {

using standin::Application;
using standin::Inspector;
using standin::MailItem;
using standin::OutlookVersion;
using standin::RibbonWindowControl;
using Log = std::vector<std::string>;

// A picture as an add-in hands one to the Ribbon.
ComPtr<IPictureDisp> Picture() {
  PICTDESC description{};
  description.cbSizeofstruct = sizeof description;
  description.picType = PICTYPE_BITMAP;
  description.bmp.hbitmap = CreateBitmap(16, 16, 1, 32, nullptr);
  ComPtr<IPictureDisp> picture;
  // TRUE gives the bitmap to the picture object, which deletes it when its last reference goes.
  // Nothing here may delete it as well.
  OleCreatePictureIndirect(&description, IID_IPictureDisp, TRUE, reinterpret_cast<void**>(picture.Put()));
  return picture;
}

// A null BSTR is a valid empty string, and SysStringLen gives 0 for it. Passing the length also
// keeps any zero inside the text.
std::string Text(BSTR b) { return WideToUtf8({b ? b : L"", SysStringLen(b)}); }

// What a callback received.
struct Received {
  std::string callback;
  // The control as its vtable answers.
  std::string id;
  std::string tag;
  // Kept only to be compared, without a reference. Holding one would keep the window's count above
  // the zero that the tests expect after the calls.
  IUnknown* context = nullptr;
  // The same through its dispatch, by name.
  std::string idByName;
  IUnknown* contextByName = nullptr;
  // onAction's toggle state, as the argument's type and value.
  VARTYPE pressedType = VT_EMPTY;
  // False also when the call carried no state. pressedType tells the two apart: it stays VT_EMPTY
  // unless a second argument came.
  bool pressed = false;
};

// IRibbonExtensibility through the vtable, and the callbacks on its IDispatch
// by name. References are counted without owning it.
class RibbonAddIn final : public IRibbonExtensibility {
 public:
  // GetCustomUI's document per Ribbon id; "" for any other.
  std::map<std::wstring, std::wstring> documents;
  // Returned along with the document, not instead of it, so a test can let the call fail while the
  // XML itself is good.
  HRESULT customUIResult = S_OK;
  // When false, QueryInterface refuses IRibbonExtensibility and the object is an ordinary add-in
  // without a Ribbon.
  bool answersRibbon = true;
  // getPressed's answer for a window (the control's Context).
  std::function<bool(IUnknown* window)> pressed = [](IUnknown*) { return false; };
  // What getImage and loadImage answer.
  ComPtr<IUnknown> image;
  // Everything asked of the object, in the order it came. Tests compare or count these texts, so a
  // change of wording here has to be made there too.
  Log calls;
  std::vector<Received> received;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Logged before the answer is chosen, so that a refused request shows as well.
    if (iid == IID_IRibbonExtensibility) calls.push_back("QueryInterface(IRibbonExtensibility)");
    if (iid == IID_IUnknown || iid == IID_IDispatch || (answersRibbon && iid == IID_IRibbonExtensibility)) {
      *object = static_cast<IRibbonExtensibility*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return references_.AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return references_.Release(); }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    calls.push_back("GetIDsOfNames(" + WideToUtf8(names[0]) + ")");
    for (size_t i = 0; i < kCallbacks.size(); ++i) {
      if (count == 1 && kCallbacks[i] == names[0]) {
        ids[0] = static_cast<DISPID>(100 + i);
        return S_OK;
      }
    }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT*) override {
    // The flags must be DISPATCH_METHOD and nothing else: a call that also allows a property get
    // is refused. The range check keeps the index into kCallbacks within its five names.
    if (id < 100 || id >= static_cast<DISPID>(100 + kCallbacks.size()) || flags != DISPATCH_METHOD)
      return DISP_E_MEMBERNOTFOUND;
    const std::wstring callback = kCallbacks[id - 100];
    calls.push_back(WideToUtf8(callback));
    // DISPPARAMS holds its arguments in reverse, so the first one is last in the array. For
    // onAction with two arguments the control is rgvarg[1] and the toggle state rgvarg[0].
    const VARIANT& first = params->rgvarg[params->cArgs - 1];
    // The loadImage callback gets the image's name and no control, so it returns before anything
    // is added to received. The name joins the log entry just made, giving "LoadImage(logo)".
    if (callback == L"LoadImage") {
      EXPECT_EQ(first.vt, VT_BSTR);
      calls.back().append("(").append(Text(first.bstrVal)).append(")");
      return Answer(result);
    }
    EXPECT_EQ(first.vt, VT_DISPATCH);
    // As C++ add-ins do: the IDispatch given is the IRibbonControl itself.
    auto* control = static_cast<IRibbonControl*>(first.pdispVal);
    Received r;
    r.callback = WideToUtf8(callback);
    Bstr id2, tag;
    ComPtr<IDispatch> context;
    EXPECT_EQ(control->get_Id(id2.Put()), S_OK);
    EXPECT_EQ(control->get_Tag(tag.Put()), S_OK);
    EXPECT_EQ(control->get_Context(context.Put()), S_OK);
    r.id = Text(id2.Get());
    r.tag = Text(tag.Get());
    // COM promises equal pointers for one object only when both are its IUnknown, so windows are
    // compared in that form.
    r.context = Identity(context.Get());
    // The same properties are read once more by name, as a script add-in would. The tests expect
    // both ways to give the same id and window.
    r.idByName = AsAnsiString(GetProperty(first.pdispVal, L"Id"));
    const Variant byName = GetProperty(first.pdispVal, L"Context");
    r.contextByName = Identity(AsDispatch(byName));
    // Only a toggle's or check box's onAction carries a second argument, the state it is changing
    // to.
    if (params->cArgs == 2) {
      r.pressedType = params->rgvarg[0].vt;
      r.pressed = params->rgvarg[0].boolVal != VARIANT_FALSE;
    }
    received.push_back(r);
    // The answer may differ from window to window: the function is given the context just read
    // from the control.
    if (callback == L"GetPressed") {
      result->vt = VT_BOOL;
      result->boolVal = pressed(r.context) ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
    if (callback == L"GetImage") return Answer(result);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetCustomUI(BSTR ribbonId, BSTR* xml) override {
    calls.push_back("GetCustomUI(" + Text(ribbonId) + ")");
    // The lookup uses the BSTR's own length. An id without a document gets an empty string and the
    // usual result, which is how the read window ends up with no controls.
    auto document = documents.find(std::wstring(ribbonId, SysStringLen(ribbonId)));
    *xml = SysAllocString(document == documents.end() ? L"" : document->second.c_str());
    return customUIResult;
  }

  long References() const { return references_.Get(); }

 private:
  // A name's place sets its DISPID: GetIDsOfNames returns 100 plus the index and Invoke subtracts
  // 100 again, so OnAction is 101. Names must match in letter case too.
  static inline const std::vector<std::wstring> kCallbacks = {L"GetPressed", L"OnAction", L"GetImage", L"LoadImage",
                                                              L"OnButton"};

  // The caller clears the result and so releases what is in it, hence the extra reference. With no
  // image set the result is left as it came and the call still succeeds, which stands for "no
  // picture".
  HRESULT Answer(VARIANT* result) {
    if (image) {
      result->vt = VT_UNKNOWN;
      result->punkVal = image.Get();
      image->AddRef();
    }
    return S_OK;
  }

  standin::ReferenceCount references_;
};

// The root text goes right behind the namespace attribute, so it has to begin with a space, as "
// loadImage=..." does. The controls go in unchecked, which lets a test close the group and open
// another one.
std::wstring Document(const std::wstring& controls, const std::wstring& root = L"") {
  return L"<customUI xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\"" + root +
         L"><ribbon><tabs><tab idMso=\"TabNewMailMessage\"><group id=\"Pravel\" label=\"Pravel\">" + controls +
         L"</group></tab></tabs></ribbon></customUI>";
}

const std::wstring kToggle =
    L"<toggleButton id=\"PravelCompress\" tag=\"pressme\" label=\"Compress Attachments\" size=\"large\" "
    L"getPressed=\"GetPressed\" onAction=\"OnAction\"/>";

class Ribbon : public testing::Test {
 protected:
  void SetUp() override { addIn.documents[kRibbonMailCompose] = Document(kToggle); }
  Inspector& Compose() { return app.OpenInspector(MailItem::Create()); }
  // Marking the item as sent is what makes its window a reading one, with the other Ribbon id.
  Inspector& Read() {
    ComPtr<MailItem> received = MailItem::Create();
    received->SetSent(true);
    return app.OpenInspector(received);
  }
  bool Connect() { return app.Ribbon().Connect(static_cast<IRibbonExtensibility*>(&addIn), "Test.AddIn"); }
  const std::vector<std::string>& RibbonLog() { return app.Ribbon().Log(); }

  // The add-in is declared before the application so that it is destroyed after it. The
  // application holds references to the add-in, which lives in this fixture and not on the heap,
  // and must let go of them while it still exists. The tests that make their own pair keep the
  // same order.
  RibbonAddIn addIn;
  Application app;
};

// The older versions must not even ask, so their log stays empty. The 2007 version asks once, and
// a refusal leaves the add-in unconnected.
TEST_F(Ribbon, OnlyOutlook2007AsksForTheInterface) {
  struct Case {
    OutlookVersion version;
    bool answers;
    bool connected;
  };
  for (const Case& c : {Case{OutlookVersion::k2000, true, false}, Case{OutlookVersion::k2002, true, false},
                        Case{OutlookVersion::k2007, true, true}, Case{OutlookVersion::k2007, false, false}}) {
    RibbonAddIn other;
    other.answersRibbon = c.answers;
    Application outlook;
    outlook.ActAs(c.version);
    EXPECT_EQ(outlook.Ribbon().Connect(static_cast<IRibbonExtensibility*>(&other), "Other"), c.connected);
    EXPECT_EQ(other.calls, c.version == OutlookVersion::k2007 ? Log{"QueryInterface(IRibbonExtensibility)"} : Log{});
    EXPECT_EQ(outlook.Ribbon().AddIns().size(), c.connected ? 1u : 0u);
    outlook.Ribbon().Disconnect("Other");
    // Zero in all four cases: an add-in that was refused or never asked must not be held either.
    EXPECT_EQ(other.References(), 0);
  }
}

TEST_F(Ribbon, GetCustomUIComesOncePerKindOfWindowWithItsRibbonId) {
  ASSERT_TRUE(Connect());
  // Connecting has already logged its QueryInterface call, which is not the subject here.
  addIn.calls.clear();
  Inspector& first = Compose();
  Inspector& second = Compose();
  Inspector& reading = Read();
  Log customUI;
  // Opening windows also logs name lookups and callbacks, so only entries that begin with
  // GetCustomUI are kept.
  for (const std::string& call : addIn.calls) {
    if (call.rfind("GetCustomUI", 0) == 0) customUI.push_back(call);
  }
  EXPECT_EQ(customUI, (Log{"GetCustomUI(Microsoft.Outlook.Mail.Compose)", "GetCustomUI(Microsoft.Outlook.Mail.Read)"}));
  ASSERT_EQ(app.Ribbon().Customizations().size(), 2u);
  EXPECT_EQ(app.Ribbon().Customizations()[1].ribbonId, "Microsoft.Outlook.Mail.Read");
  const standin::RibbonCustomization* compose =
      app.Ribbon().Customization("Test.AddIn", "Microsoft.Outlook.Mail.Compose");
  ASSERT_NE(compose, nullptr);
  EXPECT_EQ(compose->xml, WideToUtf8(Document(kToggle)));
  EXPECT_EQ(compose->problem, "");
  ASSERT_EQ(compose->ui.controls.size(), 1u);
  const standin::RibbonControlDefinition& toggle = compose->ui.controls[0];
  EXPECT_EQ(toggle.kind, "toggleButton");
  EXPECT_EQ(toggle.id, "PravelCompress");
  EXPECT_EQ(toggle.tab, "TabNewMailMessage");
  EXPECT_EQ(toggle.group, "Pravel");
  EXPECT_EQ(toggle.Attribute("label"), "Compress Attachments");
  EXPECT_EQ(toggle.Attribute("size"), "large");
  EXPECT_EQ(toggle.Attribute("getPressed"), "GetPressed");
  EXPECT_EQ(toggle.Attribute("onAction"), "OnAction");
  // Each compose window shows the control; the read one, whose document was empty, none.
  EXPECT_EQ(app.Ribbon().Controls(first).size(), 1u);
  EXPECT_EQ(app.Ribbon().Controls(second).size(), 1u);
  EXPECT_TRUE(app.Ribbon().Controls(reading).empty());
  // An empty document still gets an entry, with empty XML. That is why two customizations were
  // counted above.
  EXPECT_EQ(app.Ribbon().Customization("Test.AddIn", "Microsoft.Outlook.Mail.Read")->xml, "");
}

TEST_F(Ribbon, CallbacksAreCalledByNameWithTheWindowsControl) {
  ASSERT_TRUE(Connect());
  // No window matches at first, as a window's identity is known only once it is open. The first
  // one therefore opens unpressed, and the pointer is set afterwards.
  IUnknown* pressedWindow = nullptr;
  // Captured by reference, so that later calls see the window assigned below.
  addIn.pressed = [&](IUnknown* window) { return window == pressedWindow; };
  Inspector& first = app.OpenInspector(MailItem::Create());
  pressedWindow = Identity(app.Windows().Open()[0]->Dispatch());
  Inspector& second = Compose();
  // Asks getPressed again. Without this the first window would keep the answer it got while
  // pressedWindow was still null.
  app.Ribbon().Refresh(first);

  const RibbonWindowControl* one = app.Ribbon().Find(first, "PravelCompress");
  const RibbonWindowControl* two = app.Ribbon().Find(second, "PravelCompress");
  ASSERT_TRUE(one && two);
  EXPECT_TRUE(one->pressed);
  EXPECT_FALSE(two->pressed);
  // Found once by name, then called by its DISPID.
  EXPECT_EQ(std::count(addIn.calls.begin(), addIn.calls.end(), "GetIDsOfNames(GetPressed)"), 1);

  addIn.received.clear();
  // Pressing flips the control in its own window only: the first goes from pressed to not pressed,
  // and the second, pressed next, goes the other way. The callbacks thus receive false and then
  // true, which the loop checks as i == 1.
  EXPECT_TRUE(app.Ribbon().Press(first, "PravelCompress"));
  EXPECT_FALSE(one->pressed);
  EXPECT_FALSE(two->pressed);
  EXPECT_TRUE(app.Ribbon().Press(second, "PravelCompress"));
  EXPECT_TRUE(two->pressed);
  ASSERT_EQ(addIn.received.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const Received& r = addIn.received[i];
    IUnknown* window = Identity((i == 0 ? first : second).Dispatch());
    EXPECT_EQ(r.callback, "OnAction");
    EXPECT_EQ(r.id, "PravelCompress");
    EXPECT_EQ(r.idByName, "PravelCompress");
    EXPECT_EQ(r.tag, "pressme");
    EXPECT_EQ(r.context, window);
    EXPECT_EQ(r.contextByName, window);
    EXPECT_EQ(r.pressedType, VT_BOOL);
    EXPECT_EQ(r.pressed, i == 1);
  }
  EXPECT_EQ(RibbonLog().back(), "Test.AddIn: OnAction(PravelCompress, true)");
  EXPECT_FALSE(app.Ribbon().Press(first, "NoSuchControl"));
  // Nothing of the windows is held once the calls are done.
  EXPECT_EQ(app.WindowReferences(), 0);
}

// A button's onAction gets the control alone, while a check box also gets its new state: it starts
// pressed, so the press sends false. A button without onAction makes no call and Press returns
// false, which leaves two calls received.
TEST_F(Ribbon, ButtonsAndCheckBoxesGetTheirOwnCalls) {
  addIn.documents[kRibbonMailCompose] =
      Document(L"<button id=\"B\" onAction=\"OnButton\"/><checkBox id=\"C\" getPressed=\"GetPressed\" "
               L"onAction=\"OnAction\"/><button id=\"Quiet\"/>");
  addIn.pressed = [](IUnknown*) { return true; };
  ASSERT_TRUE(Connect());
  Inspector& window = Compose();
  EXPECT_TRUE(app.Ribbon().Find(window, "C")->pressed);
  addIn.received.clear();
  EXPECT_TRUE(app.Ribbon().Press(window, "B"));
  EXPECT_TRUE(app.Ribbon().Press(window, "C"));
  EXPECT_FALSE(app.Ribbon().Press(window, "Quiet"));
  ASSERT_EQ(addIn.received.size(), 2u);
  EXPECT_EQ(addIn.received[0].callback, "OnButton");
  EXPECT_EQ(addIn.received[0].pressedType, VT_EMPTY);
  EXPECT_EQ(addIn.received[1].callback, "OnAction");
  EXPECT_FALSE(addIn.received[1].pressed);
}

TEST_F(Ribbon, DocumentsThatShowNothing) {
  struct Case {
    const char* name;
    std::wstring xml;
    HRESULT hr;
    std::string problem;
  };
  // The unclosed root element is 71 bytes long, so the missing end tag is reported at byte 71,
  // where the text ends. The last case passes a good document with a failing result, to show that
  // the HRESULT alone is enough to drop it. An empty document is no problem at all.
  const Case cases[] = {
      {"empty", L"", S_OK, ""},
      {"not XML", L"<customUI xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\">", S_OK,
       "not a customUI document: no end tag for customUI at byte 71"},
      {"another namespace", L"<customUI xmlns=\"http://schemas.microsoft.com/office/2009/07/customui\"/>", S_OK,
       "not a customUI document: the root is not customUI in http://schemas.microsoft.com/office/2006/01/customui"},
      {"another root", L"<ribbon xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\"/>", S_OK,
       "not a customUI document: the root is not customUI in http://schemas.microsoft.com/office/2006/01/customui"},
      {"a failing GetCustomUI", Document(kToggle), E_OUTOFMEMORY,
       "GetCustomUI failed: " + standin::DescribeHresult(E_OUTOFMEMORY)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RibbonAddIn other;
    other.documents[kRibbonMailCompose] = c.xml;
    other.customUIResult = c.hr;
    Application outlook;
    outlook.Ribbon().Connect(static_cast<IRibbonExtensibility*>(&other), "Other");
    Inspector& window = outlook.OpenInspector(MailItem::Create());
    EXPECT_TRUE(outlook.Ribbon().Controls(window).empty());
    // A document that shows nothing still leaves an entry that holds the reason, so the lookup is
    // used without a null check.
    const std::string problem = outlook.Ribbon().Customization("Other", "Microsoft.Outlook.Mail.Compose")->problem;
    EXPECT_EQ(problem, c.problem);
    outlook.Ribbon().Disconnect("Other");
  }
}

TEST_F(Ribbon, TheDocumentIsReadAsXml) {
  struct Case {
    const char* name;
    std::wstring xml;
    std::vector<std::string> ids;
    std::string label;
  };
  // The namespace counts, not its prefix. The second case starts with a byte order mark and
  // declares UTF-8 although the BSTR is UTF-16, and the declaration must not matter; its reference
  // &#x263A; becomes the UTF-8 bytes E2 98 BA. In the third the text closes the group that
  // Document opened and starts another, and the labelControl is not among the controls collected.
  const Case cases[] = {
      {"a prefix for the namespace",
       L"<x:customUI xmlns:x=\"http://schemas.microsoft.com/office/2006/01/customui\"><x:ribbon><x:tabs>"
       L"<x:tab id=\"T\"><x:group id=\"G\"><x:toggleButton id=\"A\" label=\"One\"/></x:group></x:tab>"
       L"</x:tabs></x:ribbon></x:customUI>",
       {"A"},
       "One"},
      {"a declaration, comments and references",
       L"\xFEFF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- ours -->" +
           Document(L"<!-- the toggle --><toggleButton id='A' label=\"Tom &amp; Jerry &#x263A;\"/>"),
       {"A"},
       "Tom & Jerry \xE2\x98\xBA"},
      {"controls in two groups",
       Document(L"<button id=\"A\"/></group><group id=\"Other\"><checkBox id=\"B\"/><labelControl id=\"L\"/>"),
       {"A", "B"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RibbonAddIn other;
    other.documents[kRibbonMailCompose] = c.xml;
    Application outlook;
    outlook.Ribbon().Connect(static_cast<IRibbonExtensibility*>(&other), "Other");
    outlook.OpenInspector(MailItem::Create());
    const auto* customization = outlook.Ribbon().Customization("Other", "Microsoft.Outlook.Mail.Compose");
    EXPECT_EQ(customization->problem, "");
    std::vector<std::string> ids;
    for (const auto& control : customization->ui.controls) ids.push_back(control.id);
    EXPECT_EQ(ids, c.ids);
    // EXPECT_EQ lets the test go on after a mismatch, so an empty list must not be indexed.
    if (!ids.empty()) {
      EXPECT_EQ(customization->ui.controls[0].Attribute("label"), c.label);
    }
    outlook.Ribbon().Disconnect("Other");
  }
}

TEST_F(Ribbon, ACallbackTheAddInLacksIsLoggedAndSkipped) {
  addIn.documents[kRibbonMailCompose] = Document(L"<toggleButton id=\"A\" getPressed=\"Missing\" onAction=\"Gone\"/>");
  ASSERT_TRUE(Connect());
  Inspector& window = Compose();
  // A getPressed that cannot be found leaves the toggle unpressed and does not keep the window
  // from opening.
  EXPECT_FALSE(app.Ribbon().Find(window, "A")->pressed);
  EXPECT_FALSE(app.Ribbon().Press(window, "A"));
  const Log& log = RibbonLog();
  // Searched for, not compared by position, because the log holds other entries too.
  EXPECT_NE(std::find(log.begin(), log.end(), "Test.AddIn: no callback Missing: " +
                                                  standin::DescribeHresult(DISP_E_UNKNOWNNAME)),
            log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "Test.AddIn: no callback Gone: " +
                                                  standin::DescribeHresult(DISP_E_UNKNOWNNAME)),
            log.end());
}

TEST_F(Ribbon, ImagesComeFromGetImageOrOnceFromLoadImage) {
  struct Case {
    const char* name;
    std::wstring controls;
    std::wstring root;
    bool givesPicture;
    std::vector<bool> pictures;
    // The total over both windows, not for each of them.
    long loadImageCalls;
  };
  const Case cases[] = {
      {"getImage, a picture", L"<button id=\"A\" getImage=\"GetImage\"/>", L"", true, {true}, 0},
      {"getImage, no picture", L"<button id=\"A\" getImage=\"GetImage\"/>", L"", false, {false}, 0},
      {"loadImage, once per image", L"<button id=\"A\" image=\"logo\"/><button id=\"B\" image=\"logo\"/>",
       L" loadImage=\"LoadImage\"", true, {true, true}, 1},
      {"an image with no loadImage", L"<button id=\"A\" image=\"logo\"/>", L"", true, {false}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RibbonAddIn other;
    other.documents[kRibbonMailCompose] = Document(c.controls, c.root);
    // The temporary picture lasts to the end of this statement, and by then image holds a
    // reference of its own.
    if (c.givesPicture) other.image = ComPtr<IUnknown>::Query(Picture().Get());
    Application outlook;
    outlook.Ribbon().Connect(static_cast<IRibbonExtensibility*>(&other), "Other");
    // Two windows show that a loaded image is kept: in the third case two buttons in each window
    // use "logo" four times, with one call to LoadImage. Each window's controls are compared with
    // the same expected list.
    for (int window = 0; window < 2; ++window) {
      std::vector<bool> pictures;
      for (const RibbonWindowControl* control : outlook.Ribbon().Controls(outlook.OpenInspector(MailItem::Create())))
        pictures.push_back(control->picture);
      EXPECT_EQ(pictures, c.pictures);
    }
    EXPECT_EQ(std::count(other.calls.begin(), other.calls.end(), "LoadImage(logo)"), c.loadImageCalls);
    outlook.Ribbon().Disconnect("Other");
  }
}

TEST_F(Ribbon, AClosedWindowsControlsFailAndTheAddInIsLetGo) {
  const long before = addIn.References();
  ASSERT_TRUE(Connect());
  Inspector& window = Compose();
  // The pointer is kept beyond the life of the window, as an add-in might keep it. Once the window
  // is closed its properties have to fail with E_FAIL, through the vtable and by name alike.
  IRibbonControl* control = app.Ribbon().Find(window, "PravelCompress")->control->Control();
  app.CloseInspector(window);
  ComPtr<IDispatch> context;
  EXPECT_EQ(control->get_Context(context.Put()), E_FAIL);
  EXPECT_EQ(FailureOf([&] { GetProperty(control, L"Id"); }), E_FAIL);
  EXPECT_FALSE(app.Ribbon().Press(window, "PravelCompress"));

  // A second window is open while the add-in is disconnected. Its control must go along with the
  // add-in, and every reference taken since the start must be given back.
  Inspector& open = Compose();
  app.Ribbon().Disconnect("Test.AddIn");
  EXPECT_EQ(addIn.References(), before);
  EXPECT_FALSE(app.Ribbon().Press(open, "PravelCompress"));
}

}  // namespace
}  // namespace pravel::test
