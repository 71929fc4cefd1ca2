/*
 * Deep-copies property maps and decides, call by call, whether a planned failure strikes.
 */
#include "standin/item_state.h"

namespace pravel::standin {

PropertyValues CopyOf(const PropertyValues& values) {
  PropertyValues copy;
  for (const auto& [name, value] : values) VariantCopy(copy[name].Ptr(), const_cast<VARIANT*>(&value.Get()));
  return copy;
}

HRESULT ItemFaults::Next(const std::string& member, const std::string& fileName) {
  HRESULT hr = S_OK;
  for (Planned& p : faults_) {
    if (p.fault.member != member) continue;
    if (!p.fault.fileName.empty() && lstrcmpiA(p.fault.fileName.c_str(), fileName.c_str()) != 0) continue;
    // Counted even when an earlier plan has already failed this call. With `call` 2 and `times` 3,
    // calls 2, 3 and 4 fail.
    int n = ++p.seen;
    bool hit = n >= p.fault.call && (p.fault.times == 0 || n < p.fault.call + p.fault.times);
    if (hit && hr == S_OK) hr = p.fault.hr;
  }
  return hr;
}

}  // namespace pravel::standin
