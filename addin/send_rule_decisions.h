#pragma once
// What the send rules decide for one message: which attachments stay on the
// item by rule, whether the files to merge are worth merging, and whether the
// archive made of them is worth attaching in their place.
#include <cstdint>
#include <string_view>

#include "shared/send_rules.h"

namespace pravel {

// Whether the extension of `name` (after its last "." past the last "\" or
// ":") is on the never list, letter case A to Z ignored.
bool StaysByRule(std::wstring_view name, const rules::SendRules& rules);

// Whether files of `bytes` in all reach the minimum size.
bool WorthMerging(uint64_t bytes, const rules::SendRules& rules);

// Whether an archive of `archiveBytes` is at least the minimum saving smaller
// than the `mergedBytes` it holds. With no minimum saving every archive is
// worth it, even one larger than its files.
bool WorthAttaching(uint64_t mergedBytes, uint64_t archiveBytes, const rules::SendRules& rules);

}  // namespace pravel
