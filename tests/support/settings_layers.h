#pragma once
// The settings' four layers as a test writes them, one value at a time: the
// machine's policy, the user's policy, the user's own key and the machine's
// default, each where Group Policy, the pages and the packages put it.
#include <windows.h>

#include <optional>
#include <string>

namespace pravel::test {

// A value as one layer holds it: nothing, a text, or a number (REG_DWORD,
// which is of no value's kind).
struct Stored {
  std::optional<std::string> text;
  bool number = false;
};
inline Stored Text(std::string text) { return {std::move(text)}; }
inline const Stored kNumber{std::nullopt, true};

struct Layers {
  Stored machinePolicy;
  Stored userPolicy;
  Stored user;
  Stored machine;
};

// Writes the value `name` in each layer that holds it.
void StoreLayers(const char* name, const Layers& layers);

}  // namespace pravel::test
