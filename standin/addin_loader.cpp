/*
 * Takes one add-in through its life in the host: Connect creates it through COM and calls
 * OnConnection, StartupComplete and BeginShutdown pass on those events, and DisconnectAndRelease
 * ends it. The state guards the order: after a failed or skipped Connect the later calls do
 * nothing. A step that fails in Connect goes through Fail, which records the problem and drops the
 * add-in.
 */
#include "standin/addin_loader.h"

#include <cstdio>

#include "shared/win/ansi.h"
#include "shared/win/com_error.h"

namespace pravel::standin {
namespace {

// The custom argument of IDTExtensibility2: Outlook passes an empty array of VARIANTs.
class CustomArray {
 public:
  CustomArray() : array_(SafeArrayCreateVector(VT_VARIANT, 0, 0)) {}
  ~CustomArray() {
    if (array_) SafeArrayDestroy(array_);
  }
  CustomArray(const CustomArray&) = delete;
  CustomArray& operator=(const CustomArray&) = delete;
  SAFEARRAY** Get() { return &array_; }

 private:
  SAFEARRAY* array_;
};

// The DLL that holds the object's code, found by the address of its first
// interface's table of methods; "" for the program itself.
std::string ServingModule(IUnknown* object) {
  // The handle is not counted, so there is nothing to free.
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          *reinterpret_cast<const char* const*>(object), &module) ||
      module == GetModuleHandleA(nullptr))
    return {};
  char path[MAX_PATH] = {};
  GetModuleFileNameA(module, path, MAX_PATH);
  return path;
}

}  // namespace

std::string DescribeHresult(HRESULT hr) {
  // Holds a code such as "0x80040154", ten characters and the terminator.
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
  std::string text = ComError(hr).what();
  // Codes the system has no text for come back as their number alone.
  if (text.rfind("OLE error", 0) == 0) return code;
  while (!text.empty() && text.back() == '.') text.pop_back();
  return std::string(code) + " (" + text + ")";
}

// entry_ must stay declared before instance_, which is built from it after the move.
LoadedAddIn::LoadedAddIn(AddInEntry entry)
    : entry_(std::move(entry)), instance_(entry_.progId, entry_.friendlyName) {}

void LoadedAddIn::Fail(const char* call, HRESULT hr) {
  state_ = State::Failed;
  problem_ = std::string(call) + " failed: " + DescribeHresult(hr);
  instance_.SetConnected(false);
  addIn_.Reset();
}

void LoadedAddIn::Connect(Application& application) {
  CLSID clsid;
  if (HRESULT hr = CLSIDFromProgID(AnsiToWide(entry_.progId).c_str(), &clsid); FAILED(hr))
    return Fail("CLSIDFromProgID", hr);
  ComPtr<IUnknown> object;
  if (HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                    reinterpret_cast<void**>(object.Put()));
      FAILED(hr))
    return Fail("CoCreateInstance", hr);
  // Taken before the later steps, so the file is known even when they fail.
  serverFile_ = ServingModule(object.Get());
  if (HRESULT hr = object->QueryInterface(IID_IDTExtensibility2, reinterpret_cast<void**>(addIn_.Put())); FAILED(hr))
    return Fail("QueryInterface(IDTExtensibility2)", hr);
  object.Reset();
  // Set before OnConnection so that an add-in reading Connect there finds it true; Fail takes it
  // back.
  instance_.SetConnected(true);
  CustomArray custom;
  if (HRESULT hr = addIn_->OnConnection(application.Dispatch(), ext_cm_Startup, &instance_, custom.Get());
      FAILED(hr))
    return Fail("OnConnection", hr);
  // Only from here do the later calls have an effect, as each tests for Connected.
  state_ = State::Connected;
  application_ = &application;
  onRibbon_ = application.Ribbon().Connect(addIn_.Get(), entry_.progId);
}

void LoadedAddIn::StartupComplete() {
  if (state_ != State::Connected) return;
  CustomArray custom;
  addIn_->OnStartupComplete(custom.Get());
}

void LoadedAddIn::BeginShutdown() {
  if (state_ != State::Connected) return;
  CustomArray custom;
  addIn_->OnBeginShutdown(custom.Get());
}

void LoadedAddIn::DisconnectAndRelease() {
  if (state_ != State::Connected) return;
  CustomArray custom;
  addIn_->OnDisconnection(ext_dm_HostShutdown, custom.Get());
  // The Ribbon is told only if it took the add-in on, and before addIn_ is let go.
  if (onRibbon_) application_->Ribbon().Disconnect(entry_.progId);
  instance_.SetConnected(false);
  addIn_.Reset();
  // A second call then stops at the test above.
  state_ = State::Released;
}

}  // namespace pravel::standin
