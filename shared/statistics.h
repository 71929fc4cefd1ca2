#pragma once
// The space saved, per user: four 64-bit counters (REG_QWORD) below
// HKEY_CURRENT_USER, which the send adds to once per message and the rules
// page shows and resets. A counter that is missing or of another type reads
// as 0; a sum that would overflow stays at the largest value.
#include <cstdint>

namespace pravel::statistics {

inline constexpr char kKeyPath[] = "Software\\Tolvane\\Pravel\\2.0\\Statistics";
inline constexpr char kCompressedValue[] = "MessagesCompressed";
inline constexpr char kLeftAsTheyCameValue[] = "MessagesLeftAsTheyCame";
inline constexpr char kBytesMergedValue[] = "BytesMerged";
inline constexpr char kBytesSentValue[] = "BytesSent";

struct Statistics {
  uint64_t compressed = 0;
  uint64_t leftAsTheyCame = 0;
  // The attachments merged, and the archives that went in their place.
  uint64_t bytesMerged = 0;
  uint64_t bytesSent = 0;
  bool operator==(const Statistics&) const = default;
};

// Never raises.
Statistics Read() noexcept;

// One message sent with its archive; one left as it came by a rule. Both
// return false when the counters could not be written, and never raise: the
// send does not depend on them.
bool AddCompressed(uint64_t bytesMerged, uint64_t bytesSent) noexcept;
bool AddLeftAsItCame() noexcept;

// Deletes the counters; false when that failed.
bool Reset() noexcept;

}  // namespace pravel::statistics
