/*
 * Flattens a customUI document into a list of its pressable controls. ReadCustomUI parses the
 * text, checks the root's name and namespace, and hands each child of the root to Collect, which
 * walks down carrying the tab and group it is inside. The root's prefix is used for the whole
 * walk, and controls come out in document order.
 */
#include "standin/custom_ui.h"

#include <stdexcept>

#include "hostapi/Office_TLB.h"
#include "shared/win/utf8.h"
#include "standin/xml_reader.h"

namespace pravel::standin {
namespace {

struct Place {
  std::string tab;
  std::string group;
};

std::string Identity(const XmlElement& element) {
  // The first of these present wins, even with an empty value.
  for (const char* attribute : {"idMso", "id", "idQ"}) {
    if (const std::string* value = element.Attribute(attribute)) return *value;
  }
  return {};
}

// The local name of an element in the customUI namespace (written with
// `prefix`, "" for the default namespace); "" for one of another namespace.
std::string LocalName(const XmlElement& element, const std::string& prefix) {
  // With prefix "x", "x:tab" gives "tab", while "tab" and "y:tab" give "".
  if (prefix.empty()) return element.name.find(':') == std::string::npos ? element.name : std::string();
  return element.name.rfind(prefix + ":", 0) == 0 ? element.name.substr(prefix.size() + 1) : std::string();
}

// `place` is a copy, so a tab or group set here reaches the children but not the next sibling.
void Collect(const XmlElement& element, const std::string& prefix, Place place, CustomUI& ui) {
  const std::string name = LocalName(element, prefix);
  // An element of another namespace is skipped with everything below it.
  if (name.empty()) return;
  if (name == "tab") place.tab = Identity(element);
  if (name == "group") place.group = Identity(element);
  if (name == "button" || name == "toggleButton" || name == "checkBox") {
    ui.controls.push_back({name, Identity(element), place.tab, place.group, element.attributes});
  }
  for (const XmlElement& child : element.children) Collect(child, prefix, place, ui);
}

}  // namespace

std::string RibbonControlDefinition::Attribute(std::string_view name) const {
  for (const auto& [attribute, value] : attributes) {
    if (attribute == name) return value;
  }
  return {};
}

CustomUI ReadCustomUI(std::string_view xml) {
  const XmlElement root = ReadXml(xml);
  const size_t colon = root.name.find(':');
  const std::string prefix = colon == std::string::npos ? std::string() : root.name.substr(0, colon);
  const std::string local = colon == std::string::npos ? root.name : root.name.substr(colon + 1);
  // A root written "x:customUI" must declare its namespace as "xmlns:x".
  const std::string* ns = root.Attribute(prefix.empty() ? "xmlns" : "xmlns:" + prefix);
  if (local != "customUI" || !ns || *ns != WideToUtf8(kCustomUINamespace))
    throw std::runtime_error("the root is not customUI in " + WideToUtf8(kCustomUINamespace));
  CustomUI ui;
  if (const std::string* loadImage = root.Attribute("loadImage")) ui.loadImage = *loadImage;
  for (const XmlElement& child : root.children) Collect(child, prefix, {}, ui);
  return ui;
}

}  // namespace pravel::standin
