#pragma once
// Attachments that stay on the item whatever the archive type, because the
// message needs them where they are: pictures that an HTML body shows in its
// text (referenced as "cid:"), attachments that Outlook keeps out of sight
// (hidden, or referenced by the HTML body), and OLE objects, which sit at a
// place in an RTF body. Taking them off would leave the recipient broken
// pictures and a logo inside the archive.
//
// What an older Outlook cannot say (no PropertyAccessor before 2007, no
// BodyFormat in 2000), or a member that fails, is not known: that alone never
// keeps an attachment, and never fails the send.
#include <oaidl.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pravel {

// The "cid:" references of an HTML body, letter case ignored.
class InlineReferences {
 public:
  InlineReferences() = default;
  explicit InlineReferences(std::wstring_view htmlBody);
  // The item's: its HTMLBody when BodyFormat is olFormatHTML or, where
  // Outlook has no BodyFormat, when HTMLBody is not empty; else none.
  static InlineReferences Of(IDispatch* item);

  // A reference that is exactly this content id.
  bool HasContentId(std::wstring_view contentId) const;
  // A reference that starts with the file name followed by "@" or by the
  // reference's end: how Outlook names pasted pictures
  // ("cid:image001.png@01D9A1B2.C3D4E5F0").
  bool HasFileName(std::wstring_view fileName) const;
  bool Empty() const { return references_.empty(); }

 private:
  std::vector<std::wstring> references_;  // upper-cased, without "cid:"
};

enum class KeptAs { kNotKept, kInlinePicture, kHidden, kOleObject };

// Why attachment i (of Type `type`, when known, and file name `fileName`)
// stays on the item.
KeptAs WhyItStays(IDispatch* item, long i, std::optional<long> type, const std::wstring& fileName,
                  const InlineReferences& inline_);

}  // namespace pravel
