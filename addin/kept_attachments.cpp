#include "addin/kept_attachments.h"

#include <windows.h>

#include "addin/item_access.h"
#include "hostapi/Outlook_TLB.h"

namespace pravel {
namespace {

constexpr wchar_t kContentId[] = L"http://schemas.microsoft.com/mapi/proptag/0x3712001F";
constexpr wchar_t kHidden[] = L"http://schemas.microsoft.com/mapi/proptag/0x7FFE000B";
constexpr wchar_t kAttachFlags[] = L"http://schemas.microsoft.com/mapi/proptag/0x37140003";
// PR_ATTACH_FLAGS: the attachment is referenced by the HTML body.
constexpr long kMhtmlReference = 4;

std::wstring Upper(std::wstring_view s) {
  std::wstring upper(s);
  if (!upper.empty()) CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  return upper;
}

// Where a reference ends: at the attribute's quote, the tag's end, a blank,
// or a parenthesis of a style's url().
bool EndsReference(wchar_t c) { return c <= L' ' || std::wstring_view(L"\"'<>()").find(c) != std::wstring_view::npos; }

}  // namespace

InlineReferences::InlineReferences(std::wstring_view htmlBody) {
  const std::wstring body = Upper(htmlBody);
  for (size_t at = body.find(L"CID:"); at != std::wstring::npos; at = body.find(L"CID:", at + 1)) {
    // "cid:" begins a reference, not the end of a word ("acid: ...").
    if (at > 0 && IsCharAlphaNumericW(body[at - 1])) continue;
    size_t end = at + 4;
    while (end < body.size() && !EndsReference(body[end])) ++end;
    if (end > at + 4) references_.push_back(body.substr(at + 4, end - at - 4));
  }
}

InlineReferences InlineReferences::Of(IDispatch* item) {
  const std::optional<long> format = item::BodyFormat(item);
  if (format && *format != olFormatHTML) return {};
  const std::optional<std::wstring> html = item::HtmlBody(item);
  if (!html || html->empty()) return {};
  return InlineReferences(*html);
}

bool InlineReferences::HasContentId(std::wstring_view contentId) const {
  const std::wstring id = Upper(contentId);
  for (const std::wstring& r : references_) {
    if (r == id) return true;
  }
  return false;
}

bool InlineReferences::HasFileName(std::wstring_view fileName) const {
  const std::wstring name = Upper(fileName);
  if (name.empty()) return false;
  for (const std::wstring& r : references_) {
    if (r.compare(0, name.size(), name) == 0 && (r.size() == name.size() || r[name.size()] == L'@')) return true;
  }
  return false;
}

KeptAs WhyItStays(IDispatch* item, long i, std::optional<long> type, const std::wstring& fileName,
                  const InlineReferences& inline_) {
  if (type == olOLE) return KeptAs::kOleObject;
  const std::optional<long> hidden = item::LongProperty(item, i, kHidden);
  if (hidden && *hidden != 0) return KeptAs::kHidden;
  const std::optional<long> flags = item::LongProperty(item, i, kAttachFlags);
  if (flags && (*flags & kMhtmlReference)) return KeptAs::kHidden;
  if (inline_.Empty()) return KeptAs::kNotKept;
  // Without a content id (an older Outlook, or none set), the name that
  // Outlook gives pasted pictures.
  const std::optional<std::wstring> contentId = item::StringProperty(item, i, kContentId);
  const bool shown = contentId && !contentId->empty() ? inline_.HasContentId(*contentId) : inline_.HasFileName(fileName);
  return shown ? KeptAs::kInlinePicture : KeptAs::kNotKept;
}

}  // namespace pravel
