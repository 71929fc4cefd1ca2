#pragma once
// The send rules: when a message is worth compressing. Three values of the
// settings (shared/settings.h, read in its layers), strings like the
// others, each of whose defaults keeps every message with attachments
// compressed:
//   "minsaving"  a whole percent from 0 to 90: the archive must be at least
//                this much smaller than the files merged;
//   "minsize"    kilobytes: the files to merge must add up to at least this;
//                a number beyond kMaxMinSize is read as kMaxMinSize;
//   "never"      extensions separated by commas, semicolons or blanks, with
//                or without their dot: attachments of these types stay on
//                the item. An entry that is no extension is skipped.
//   "neverto"    recipients whose mail always goes as it came: addresses
//                and domains (never_to.h).
// A value that cannot be read as its kind (not a string, not a number, a
// saving out of range) counts as absent in its layer, and the next decides.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/settings.h"

namespace pravel::rules {

using settings::kMinSavingValue;
using settings::kMinSizeValue;
using settings::kNeverValue;
using settings::kNeverToValue;

inline constexpr int kDefaultMinSaving = 0;
inline constexpr int kMaxMinSaving = 90;
inline constexpr uint32_t kDefaultMinSize = 0;
// The largest number an up-down control counts to (2 TB, beyond any mail).
inline constexpr uint32_t kMaxMinSize = 0x7FFFFFFFu;

// The types the rules page offers ready to tick: already compressed ones.
inline constexpr const char* kReadyNever[] = {"jpg", "jpeg", "png", "gif", "mp3", "mp4", "zip",
                                              "7z",  "rar",  "docx", "xlsx", "pptx", "pdf"};

struct SendRules {
  int minSaving = kDefaultMinSaving;
  uint32_t minSize = kDefaultMinSize;
  // Lower case (A to Z only), without dots, each once, in the stored order.
  std::vector<std::string> never;
  // Addresses and domains, lowered, each once, in the stored order.
  std::vector<std::string> neverTo{};
  bool operator==(const SendRules&) const = default;
};

// The rules in force; never raises.
SendRules ReadSendRules();

// Each rule in force from its value as the settings' layers give it: the
// default where no layer holds one of its kind.
int MinSavingOf(const settings::InForce& value);
uint32_t MinSizeOf(const settings::InForce& value);
std::vector<std::string> NeverOf(const settings::InForce& value);
std::vector<std::string> NeverToOf(const settings::InForce& value);

// A whole number in digits alone, however many (one beyond 64 bits is their
// largest); nothing when the text is empty or holds anything else.
std::optional<uint64_t> ParseDigits(std::string_view text);

// The stored texts as their kinds, or nothing when they are not.
std::optional<int> ParseMinSaving(std::string_view text);
std::optional<uint32_t> ParseMinSize(std::string_view text);
// The never list as stored or as typed on the rules page: the extensions of
// its entries in their order, each once.
std::vector<std::string> ParseNever(std::string_view text);
// One entry as typed: blanks around it and one leading dot dropped, lowered;
// nothing when it is no extension (empty, a dot, a character that a file
// name cannot hold or that separates entries).
std::optional<std::string> ParseExtension(std::string_view text);

// The writers of the rules page, into the user's own key; each raises
// "Failed to set data for '<name>'".
void WriteMinSaving(int percent);
void WriteMinSize(uint32_t kilobytes);
// Stores the extensions joined by commas.
void WriteNever(std::span<const std::string> extensions);
// Stores the addresses and domains joined by commas.
void WriteNeverTo(std::span<const std::string> entries);

}  // namespace pravel::rules
