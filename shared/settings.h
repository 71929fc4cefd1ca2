#pragma once
// The add-in's settings, each a string value found in layers: an
// administrator's policy (the machine's, then the user's), the user's own
// choice, the machine's default, and the built-in default. The first layer
// holding the value as its kind decides; one of another kind counts as
// absent there. There is no copy in memory: a value is read when it is
// needed, so a change in any layer takes effect at its next use. The pages
// write the user's own key; registration and the packages write the
// machine's, and Group Policy the policy keys.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "shared/registry.h"

namespace pravel::settings {

// The user's own key below HKEY_CURRENT_USER; the machine's default below
// HKEY_LOCAL_MACHINE, where every earlier version kept all settings.
inline constexpr char kKeyPath[] = "SOFTWARE\\Tolvane\\Pravel\\2.0\\Gizmoras\\Outlook Add-In";
// The policy, below HKEY_LOCAL_MACHINE, then below HKEY_CURRENT_USER, where
// Group Policy writes user policies and no user can write.
inline constexpr char kPolicyKeyPath[] = "SOFTWARE\\Policies\\Tolvane\\Pravel\\Outlook Add-In";

// The values' names, the same in every layer. The default (unnamed) value is
// the archive type, or kDontCompress.
inline constexpr char kArchiveTypeValue[] = "";
inline constexpr char kNoteValue[] = "note";
inline constexpr char kMinSavingValue[] = "minsaving";
inline constexpr char kMinSizeValue[] = "minsize";
inline constexpr char kNeverValue[] = "never";
inline constexpr char kNeverToValue[] = "neverto";

inline constexpr char kDontCompress[] = "Don't compress";
inline constexpr char kDefaultArchiveType[] = "ZIP";
inline constexpr char kNoteOn[] = "yes";
inline constexpr char kNoteOff[] = "no";

// A value of the settings: its name, and whether a stored text is of its
// kind (the value is REG_SZ or REG_EXPAND_SZ in every layer, unexpanded).
struct Value {
  const char* name;
  bool (*ofItsKind)(std::string_view text);
};

// The kinds: any text; a whole percent of saving; kilobytes.
bool AnyText(std::string_view text);
bool Saving(std::string_view text);
bool Kilobytes(std::string_view text);

inline constexpr Value kArchiveType{kArchiveTypeValue, &AnyText};
inline constexpr Value kNote{kNoteValue, &AnyText};
inline constexpr Value kMinSaving{kMinSavingValue, &Saving};
inline constexpr Value kMinSize{kMinSizeValue, &Kilobytes};
inline constexpr Value kNever{kNeverValue, &AnyText};
inline constexpr Value kNeverTo{kNeverToValue, &AnyText};
// Every value the layers are read for; the policy templates in
// installer/policy name exactly these.
inline constexpr const Value* kValues[] = {&kArchiveType, &kNote, &kMinSaving, &kMinSize, &kNever, &kNeverTo};

// Where a value was found, in the order the layers are asked.
enum class Layer { MachinePolicy, UserPolicy, User, Machine, BuiltIn };

struct InForce {
  // The text of the first layer that holds the value; nothing when none
  // does, and the reader's built-in default holds.
  std::optional<std::string> text;
  Layer layer = Layer::BuiltIn;
  bool SetByPolicy() const { return layer == Layer::MachinePolicy || layer == Layer::UserPolicy; }
};

// Never raises: a key that cannot be opened holds nothing.
InForce Read(const Value& value);

// Stores `text` as the user's own choice, creating the user's key; raises
// RegistryError "Failed to set data for '<name>'".
void WriteUser(const Value& value, const std::string& text);

// The machine's default key, opened with creation allowed (missing parents
// too, when the rights permit), for registration; the outcome is not
// checked, so a key that cannot be opened reads as empty and refuses writes.
RegistryAccessor Open(REGSAM access);

}  // namespace pravel::settings
