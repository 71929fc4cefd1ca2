#pragma once
// TPravelFactory: the add-in object's factory. Beyond the class entries it
// enters the add-in in Outlook's list of add-ins and writes the default
// settings; unregistering removes both.
#include "server/class_factory.h"

namespace pravel::server {

inline constexpr char kOutlookAddinsKey[] = "Software\\Microsoft\\Office\\Outlook\\Addins\\";
inline constexpr char kFriendlyName[] = "Pravel Outlook Add-In";
// Load at start-up and connect.
inline constexpr DWORD kLoadBehavior = 3;

class TPravelFactory : public ClassFactory {
 public:
  using ClassFactory::ClassFactory;
  void UpdateRegistry(bool doRegister) override;
};

}  // namespace pravel::server
