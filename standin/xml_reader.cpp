/*
 * Turns customUI text into a tree of XmlElement in one forward pass, with no separate token stage.
 * ReadXml drops a leading byte-order mark and hands the rest to a Reader, whose methods share one
 * position, at_: Peek only looks, Take and Expect step past a match, and Fail throws with the
 * position reached. Element calls itself for each child, so the nesting of calls mirrors the
 * nesting of tags. Names and values are copied into the tree, so the result may outlive the text.
 */
#include "standin/xml_reader.h"

#include <cctype>
#include <stdexcept>

namespace pravel::standin {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Blanks, comments and processing instructions may stand on both sides of the root, but anything
  // else after it is an error: "<a/><b/>" fails at byte 4.
  XmlElement Document() {
    SkipMisc();
    if (!Peek("<") || Peek("</")) Fail("no root element");
    XmlElement root = Element();
    SkipMisc();
    if (at_ != text_.size()) Fail("text after the root element");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(what + " at byte " + std::to_string(at_));
  }
  // Near the end substr gives a shorter piece, so a partial match is just false. It throws once
  // at_ is past the end, so at_ must never go beyond text_.size().
  bool Peek(std::string_view s) const { return text_.substr(at_, s.size()) == s; }
  bool Take(std::string_view s) {
    if (!Peek(s)) return false;
    at_ += s.size();
    return true;
  }
  void Expect(std::string_view s) {
    if (Take(s)) return;
    std::string what = "expected \"";
    what.append(s);
    Fail(what + "\"");
  }
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  void SkipSpace() {
    while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
  }
  void SkipPast(std::string_view end) {
    const size_t found = text_.find(end, at_);
    if (found == std::string_view::npos) Fail("no \"" + std::string(end) + "\" to end what starts here");
    at_ = found + end.size();
  }
  // Blanks, the declaration, processing instructions and comments.
  void SkipMisc() {
    for (;;) {
      SkipSpace();
      // "<!--" has to be tried before the bare "<!", or a comment would be refused as a
      // declaration.
      if (Take("<?")) {
        SkipPast("?>");
      } else if (Take("<!--")) {
        SkipPast("-->");
      } else if (Peek("<!")) {
        Fail("a declaration that customUI has no use for");
      } else {
        return;
      }
    }
  }
  std::string Name() {
    const size_t start = at_;
    while (at_ < text_.size()) {
      // isalnum is undefined for negative values, hence the cast. Bytes from 0x80 up are taken as
      // they are, so a multi-byte UTF-8 character stays whole in the name.
      const unsigned char c = static_cast<unsigned char>(text_[at_]);
      if (!(c >= 0x80 || std::isalnum(c) || c == '_' || c == ':' || c == '-' || c == '.')) break;
      ++at_;
    }
    if (at_ == start) Fail("expected a name");
    return std::string(text_.substr(start, at_ - start));
  }
  // The lead byte tells the length and each later byte carries six bits: 0xE9 becomes C3 A9, and
  // 0x20AC becomes E2 82 AC.
  static void AppendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  // After "&": an entity or a character reference, up to its ";".
  void Reference(std::string& out) {
    // at_ stays just after the "&" until the last line, so a failure reports where the reference
    // starts, not where it ends.
    const size_t end = text_.find(';', at_);
    if (end == std::string_view::npos) Fail("an unterminated reference");
    const std::string_view name = text_.substr(at_, end - at_);
    static const std::pair<std::string_view, char> entities[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    bool known = false;
    for (const auto& [entity, c] : entities) {
      if (name == entity) {
        out += c;
        known = true;
      }
    }
    if (!known) {
      if (name.size() < 2 || name[0] != '#') Fail("an unknown entity");
      const bool hex = name[1] == 'x';
      const std::string digits(name.substr(hex ? 2 : 1));
      size_t used = 0;
      unsigned long code = 0;
      try {
        code = std::stoul(digits, &used, hex ? 16 : 10);
      } catch (const std::exception&) {
        Fail("a bad character reference");
      }
      // stoul stops quietly at the first character that is no digit: for "4z" it gives 4 with used
      // at 1 of 2, which this comparison refuses.
      if (used != digits.size() || code == 0 || code > 0x10FFFF) Fail("a bad character reference");
      AppendUtf8(out, code);
    }
    at_ = end + 1;
  }
  std::string Value() {
    if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) Fail("expected a quoted value");
    const char quote = text_[at_++];
    std::string value;
    while (at_ < text_.size() && text_[at_] != quote) {
      const char c = text_[at_++];
      if (c == '<') Fail("\"<\" in a value");
      if (c == '&') {
        Reference(value);
      } else {
        value += c;
      }
    }
    // The loop also ends when the text runs out; Expect then fails for want of the closing quote.
    Expect(std::string_view(&quote, 1));
    return value;
  }
  XmlElement Element() {
    Expect("<");
    XmlElement element{Name(), {}, {}};
    for (;;) {
      // Noted before SkipSpace removes the evidence: a="1"b="2" is refused, while a tag may still
      // close with no blank before it.
      const bool spaced = at_ < text_.size() && IsSpace(text_[at_]);
      SkipSpace();
      if (Take("/>")) return element;
      if (Take(">")) break;
      if (!spaced) Fail("expected a blank before an attribute");
      std::string name = Name();
      if (element.Attribute(name)) Fail("the attribute " + name + " twice");
      SkipSpace();
      Expect("=");
      SkipSpace();
      element.attributes.emplace_back(std::move(name), Value());
    }
    for (;;) {
      const size_t next = text_.find('<', at_);
      if (next == std::string_view::npos) Fail("no end tag for " + element.name);
      at_ = next;
      if (Take("</")) {
        if (Name() != element.name) Fail("an end tag that is not " + element.name + "'s");
        SkipSpace();
        Expect(">");
        return element;
      }
      if (Take("<!--")) {
        // Comments and CDATA are passed over whole, so a "<" inside them is not taken for a
        // child's tag.
        SkipPast("-->");
      } else if (Take("<![CDATA[")) {
        SkipPast("]]>");
      } else if (Take("<?")) {
        SkipPast("?>");
      } else {
        element.children.push_back(Element());
      }
    }
  }

  std::string_view text_;
  size_t at_ = 0;
};

}  // namespace

// The pointer leads into this element's own attributes, so it lasts only while they are unchanged.
// The comparison is exact, prefix and case included.
const std::string* XmlElement::Attribute(std::string_view attribute) const {
  for (const auto& [name, value] : attributes) {
    if (name == attribute) return &value;
  }
  return nullptr;
}

XmlElement ReadXml(std::string_view text) {
  // A byte-order mark may lead.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return Reader(text).Document();
}

}  // namespace pravel::standin
