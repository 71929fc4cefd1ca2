#pragma once
// The factory of the options page control: the class entries of every class,
// plus those of an ActiveX control (misc status, toolbox bitmap, the Control
// key and its verbs).
#include <string>
#include <utility>
#include <vector>

#include "server/class_factory.h"

namespace pravel::server {

class ActiveFormFactory : public ClassFactory {
 public:
  // `miscStatus` is the control's own OLEMISC flags; the flags every such
  // control has are added to it.
  ActiveFormFactory(REFCLSID clsid, CreateFunction create, int toolboxBitmapId, DWORD miscStatus);

  void AddVerb(int verb, std::string name) { verbs_.emplace_back(verb, std::move(name)); }
  DWORD miscStatus() const { return miscStatus_; }

  void UpdateRegistry(bool doRegister) override;

 private:
  int toolboxBitmapId_;
  DWORD miscStatus_;
  std::vector<std::pair<int, std::string>> verbs_;
};

}  // namespace pravel::server
