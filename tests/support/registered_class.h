#pragma once
// A class that COM finds by its ProgID for as long as the object lives: the
// ProgID names the CLSID in the registry, and a class factory registered by
// this program creates the objects with the function given. For containers
// and hosts that create objects themselves, by name.
#include <windows.h>
#include <ole2.h>

#include <functional>
#include <string>

#include "shared/win/com_ptr.h"

namespace pravel::test {

class RegisteredClass {
 public:
  // What IClassFactory::CreateInstance does once its pointer is checked.
  using Create = std::function<HRESULT(IUnknown* outer, REFIID iid, void** object)>;

  RegisteredClass(std::string progId, const CLSID& clsid, Create create);
  ~RegisteredClass();
  RegisteredClass(const RegisteredClass&) = delete;
  RegisteredClass& operator=(const RegisteredClass&) = delete;

 private:
  std::string progId_;
  ComPtr<IClassFactory> factory_;
  DWORD cookie_ = 0;
};

}  // namespace pravel::test
