/*
 * Adds to the common class entries the registry keys by which containers recognise an ActiveX
 * control. The constructor fixes the status flags and bitmap number, and AddVerb collects the
 * verbs. UpdateRegistry later walks that list both to write and to delete, so verbs must be added
 * before it runs.
 */
#include "server/active_form_factory.h"

#include <oleidl.h>

#include "server/com_server.h"

namespace pravel::server {
namespace {

// What an in-place ActiveX form always is: resized with its site, never
// linked into, active in place and while visible, and given its site first.
constexpr DWORD kControlMiscStatus = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                                     OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;

}  // namespace

ActiveFormFactory::ActiveFormFactory(REFCLSID clsid, CreateFunction create, int toolboxBitmapId, DWORD miscStatus)
    : ClassFactory(clsid, std::move(create)), toolboxBitmapId_(toolboxBitmapId), miscStatus_(miscStatus | kControlMiscStatus) {}

void ActiveFormFactory::UpdateRegistry(bool doRegister) {
  const std::string key = "CLSID\\" + GuidString(clsid());
  if (doRegister) {
    RegisterClassEntries();
    CreateRegKey(key + "\\MiscStatus", "", "0");
    // The sub-key 1 is the content aspect (DVASPECT_CONTENT); the default 0 written above serves
    // the other aspects.
    CreateRegKey(key + "\\MiscStatus\\1", "", std::to_string(miscStatus_));
    CreateRegKey(key + "\\ToolboxBitmap32", "", ComServer::Instance().ModulePath() + "," +
                                                    std::to_string(toolboxBitmapId_));
    CreateRegKey(key + "\\Control", "", "");
    CreateRegKey(key + "\\Verb", "", "");
    for (const auto& [verb, name] : verbs_) {
      CreateRegKey(key + "\\Verb\\" + std::to_string(verb), "", name + ",0,2");
    }
  } else {
    // DeleteRegKey removes a single key without its sub-keys, so children go before parents, and
    // the base entries, which include the CLSID key itself, go last.
    for (const auto& verb : verbs_) DeleteRegKey(key + "\\Verb\\" + std::to_string(verb.first));
    DeleteRegKey(key + "\\Verb");
    DeleteRegKey(key + "\\Control");
    DeleteRegKey(key + "\\ToolboxBitmap32");
    DeleteRegKey(key + "\\MiscStatus\\1");
    DeleteRegKey(key + "\\MiscStatus");
    UnregisterClassEntries();
  }
}

}  // namespace pravel::server
