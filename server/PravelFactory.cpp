/*
 * Extends the base class's registration with an add-in listing for Outlook and default settings,
 * and removes both again on unregistering.
 */
#include "server/PravelFactory.h"

#include "shared/registry.h"
#include "shared/settings.h"

namespace pravel::server {

void TPravelFactory::UpdateRegistry(bool doRegister) {
  const std::string addinKey = kOutlookAddinsKey + ProgId();
  if (doRegister) {
    RegisterClassEntries();
    // Without rights to Outlook's key the add-in is simply not listed there.
    RegistryAccessor addin(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS);
    if (addin.OpenKey(addinKey, true)) {
      addin.WriteString("FriendlyName", kFriendlyName);
      addin.WriteInteger("LoadBehavior", kLoadBehavior);
    }
    RegistryAccessor key = settings::Open(KEY_WRITE);
    // WriteString raises when no settings key is open, which ends the registration here;
    // registering again puts both values back to their defaults.
    key.WriteString(settings::kArchiveTypeValue, settings::kDefaultArchiveType);
    key.WriteString(settings::kNoteValue, settings::kNoteOn);
  } else {
    UnregisterClassEntries();
    RegistryAccessor addin(HKEY_LOCAL_MACHINE, KEY_READ & ~KEY_NOTIFY);
    // DeleteKey's result is dropped, so a failed removal does not stop the rest.
    if (addin.KeyExists(addinKey)) addin.DeleteKey(addinKey);
    RegistryAccessor(HKEY_LOCAL_MACHINE, KEY_WRITE).DeleteKey(settings::kKeyPath);
  }
}

}  // namespace pravel::server
