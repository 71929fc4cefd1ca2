#pragma once
// A small reader of well-formed XML, enough for the customUI documents that
// add-ins hand the Ribbon: elements with their attributes, the predefined
// entities and character references. The declaration, processing
// instructions and comments are skipped, and text between elements is
// dropped, as customUI has none that matters. Text is UTF-8.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pravel::standin {

struct XmlElement {
  // As written, with its prefix ("x:customUI").
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<XmlElement> children;

  // The attribute's value, or null when the element has none of that name.
  const std::string* Attribute(std::string_view attribute) const;
};

// The document's root element. Throws std::runtime_error, naming what is
// wrong and at which byte, when the text is not well-formed XML (a document
// type declaration counts as not: customUI has none).
XmlElement ReadXml(std::string_view text);

}  // namespace pravel::standin
