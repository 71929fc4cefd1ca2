/*
 * Keeps the process's single server object and its list of class factories behind a reader/writer
 * lock. Create must come before Instance, which dereferences the pointer unchecked; Exists tells
 * whether that is allowed. Destroying the server frees the factories with it.
 */
#include "server/com_server.h"

#include "server/class_factory.h"
#include "shared/win/com_error.h"
#include "shared/win/object_count.h"
#include "shared/win/srw_lock.h"

namespace pravel::server {
namespace {

std::unique_ptr<ComServer> g_server;

}  // namespace

ComServer& ComServer::Instance() { return *g_server; }
bool ComServer::Exists() { return g_server != nullptr; }

void ComServer::Create(HMODULE module) { g_server.reset(new ComServer(module)); }

void ComServer::Destroy() { g_server.reset(); }

std::string ComServer::ModulePath() const {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(module_, path, MAX_PATH);
  std::string shortOrLong(path, n);
  char longPath[MAX_PATH];
  DWORD m = GetLongPathNameA(shortOrLong.c_str(), longPath, MAX_PATH);
  return m && m < MAX_PATH ? std::string(longPath, m) : shortOrLong;
}

void ComServer::AddFactory(std::unique_ptr<ClassFactory> factory) {
  WriteLock lock(lock_);
  // Inserting at the front means the factory added first is visited last by ForEachFactory.
  factories_.insert(factories_.begin(), std::move(factory));
}

ClassFactory* ComServer::FindFactory(REFCLSID clsid) {
  ReadLock lock(lock_);
  for (auto& f : factories_) {
    // The pointer stays valid after the lock is released: later insertions move the owning
    // pointers, not the factories, which live until Destroy.
    if (IsEqualCLSID(f->clsid(), clsid)) return f.get();
  }
  return nullptr;
}

void ComServer::ForEachFactory(const std::function<void(ClassFactory&)>& f) {
  // SRW locks are not recursive, so `f` must not call AddFactory, FindFactory or FactoryCount.
  WriteLock lock(lock_);
  for (auto& factory : factories_) f(*factory);
}

long ComServer::FactoryCount() {
  ReadLock lock(lock_);
  long references = 0;
  for (auto& f : factories_) references += f->References();
  return references;
}

HRESULT ComServer::CanUnloadNow() {
  return ObjectCount() != 0 || FactoryCount() != 0 ? S_FALSE : S_OK;
}

}  // namespace pravel::server
