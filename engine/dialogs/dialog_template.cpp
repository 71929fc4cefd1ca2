/*
 * Builds a dialog template as a run of 16-bit words. The constructor writes the header, caption
 * and font; each Add then appends one control and raises the count in the header. The system reads
 * the fields by position, so their order is fixed.
 */
#include "engine/dialogs/dialog_template.h"

#include <cstring>

#include "shared/win/ansi.h"

namespace ostrel {

DialogTemplate::DialogTemplate(std::string_view caption, DWORD style, short width, short height, DWORD exStyle) {
  DLGTEMPLATE head{};
  // DS_SETFONT announces the point size and font name after the caption; without it they would be
  // read as the first control.
  head.style = style | DS_SETFONT;
  head.dwExtendedStyle = exStyle;
  head.cx = width;
  head.cy = height;
  words_.resize(sizeof head / sizeof(WORD));
  std::memcpy(words_.data(), &head, sizeof head);
  words_.push_back(0);  // no menu
  words_.push_back(0);  // the standard dialog class
  AddText(caption);
  words_.push_back(8);  // points
  AddText("Tahoma");
}

void DialogTemplate::Add(std::string_view windowClass, std::string_view text, WORD id, DWORD style, short x,
                         short y, short width, short height, DWORD exStyle) {
  // The system expects each control to start on a DWORD boundary: after 25 words, one zero word is
  // added.
  AlignToDword();
  DLGITEMTEMPLATE item{};
  item.style = style | WS_CHILD | WS_VISIBLE;
  item.dwExtendedStyle = exStyle;
  item.x = x;
  item.y = y;
  item.cx = width;
  item.cy = height;
  item.id = id;
  const size_t at = words_.size();
  words_.resize(at + sizeof item / sizeof(WORD));
  std::memcpy(words_.data() + at, &item, sizeof item);
  AddText(windowClass);
  AddText(text);
  words_.push_back(0);  // no creation data
  // The header is looked up anew because growing the vector may have moved it.
  reinterpret_cast<DLGTEMPLATE*>(words_.data())->cdit++;
}

void DialogTemplate::AddText(std::string_view text) {
  for (wchar_t c : pravel::AnsiToWide(text)) words_.push_back(static_cast<WORD>(c));
  words_.push_back(0);
}

void DialogTemplate::AlignToDword() {
  if (words_.size() % 2) words_.push_back(0);
}

}  // namespace ostrel
