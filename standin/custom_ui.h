#pragma once
// What Outlook 2007's Ribbon takes from an add-in's customUI document: the
// controls it can show and press (button, toggleButton, checkBox), each with
// its tab and group and the names of its callbacks, and the document's own
// loadImage callback. Text is UTF-8.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pravel::standin {

struct RibbonControlDefinition {
  // "button", "toggleButton" or "checkBox".
  std::string kind;
  std::string id;
  // The idMso, id or idQ of the tab the control is on, and of its group.
  std::string tab;
  std::string group;
  // Every attribute as written.
  std::vector<std::pair<std::string, std::string>> attributes;

  // The attribute's value, "" when the control has none of that name: its
  // "label", its "tag", or the callback that an attribute such as
  // "getPressed" or "onAction" names.
  std::string Attribute(std::string_view name) const;
};

struct CustomUI {
  std::string loadImage;
  std::vector<RibbonControlDefinition> controls;
};

// Throws std::runtime_error when the text is not well-formed XML, or its
// root is not customUI in the namespace of Office 2007's documents.
CustomUI ReadCustomUI(std::string_view xml);

}  // namespace pravel::standin
