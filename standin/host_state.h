#pragma once
// What the stand-in's Outlook and its window objects share: the Outlook they
// answer as, the failures planned for their members and the log of the calls
// that reached them. Both name a member as "Object.Member", such as
// "Inspector.CommandBars", "CommandBars.Item" or "Controls.Add".
#include <string>
#include <vector>

#include "standin/item_state.h"

namespace pravel::standin {

struct HostState {
  OutlookVersion version = OutlookVersion::k2007;
  ItemFaults faults;
  std::vector<std::string> calls;

  // Logs a call of `member`; S_OK, or the failure planned for it.
  HRESULT Enter(const std::string& member) {
    calls.push_back(member);
    return faults.Next(member, {});
  }
};

}  // namespace pravel::standin
