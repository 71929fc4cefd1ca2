#include "addin/send_handler.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "addin/archive_type.h"
#include "addin/extraction_note.h"
#include "addin/item_access.h"
#include "addin/kept_attachments.h"
#include "addin/recipients_rule.h"
#include "addin/safe_file_name.h"
#include "addin/send_rule_decisions.h"
#include "addin/send_texts.h"
#include "addin/work_copy.h"
#include "addin/work_folder.h"
#include "hostapi/OstrelAPI.h"
#include "hostapi/Outlook_TLB.h"
#include "shared/send_rules.h"
#include "shared/settings.h"
#include "shared/statistics.h"
#include "shared/text/comma_text.h"
#include "shared/win/ansi.h"
#include "shared/win/com_error.h"
#include "shared/win/long_path.h"
#include "shared/win/text.h"
#include "shared/win/trace.h"
#include "shared/win/utf8.h"

namespace pravel {
namespace {

constexpr wchar_t kMessageExtension[] = L".msg";
constexpr char kBringingIn[] = "bringing in an attachment";
constexpr char kPuttingBack[] = "putting an attachment back";

// For the trace of an attachment that stays because something failed on the
// way: which one it is, and why.
std::string Stays(long i, const std::wstring& name, const std::string& why) {
  std::string text = "attachment " + std::to_string(i);
  if (!name.empty()) text += " \"" + WideToUtf8(name) + "\"";
  return text + " stays: " + why;
}

// An attachment whose content is in the work folder, ready to be merged:
// where it is on the item, its work copy, and what it goes back as should it
// have to be put back: its file name, the name the user saw, and whether it
// was an attached Outlook item (which can only come back as a .msg file).
struct WorkCopy {
  long position;
  std::wstring path;
  std::wstring fileName;
  std::wstring displayName;
  bool attachedItem = false;
};

// The size of a file, 0 when it cannot be asked.
uint64_t FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(LongPath(path).c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// An attached Outlook item goes into the archive as its display name plus
// ".msg", unless the name ends so already.
std::wstring MessageFileName(const std::wstring& displayName) {
  std::wstring name = SafeFileName(displayName);
  const size_t n = std::size(kMessageExtension) - 1;
  if (name.size() < n || !SameFileName(std::wstring_view(name).substr(name.size() - n), kMessageExtension))
    name = SafeFileName(name + kMessageExtension);
  return name;
}

class Send {
 public:
  Send(IDispatch* item, const std::string& archiveType, rules::SendRules rules)
      : item_(item), type_(archiveType), rules_(std::move(rules)), names_(work_.Path()) {}

  // First every work copy is made, while the item stays as it came; then the
  // engine merges them; only once the archive exists, and the send rules
  // find it worth it, do the merged attachments leave the item and the
  // archive take their place. A failure before that changes nothing on the
  // item.
  void Run() {
    const std::vector<WorkCopy> copies = BringIn();
    if (!copies.empty()) {
      MergeIfWorthIt(copies);
    } else if (keptByRule_) {
      LeftAsItCame();
    }
    // The note goes with every archive of the type on the item, ours or one
    // the user attached, whatever a rule decided for the rest. A failing note
    // leaves the item with its archive and without the note.
    if (archiveFlag_) {
      try {
        AddExtractionNote(item_, work_, type_);
      } catch (...) {
        TraceCaught("the send's extraction note");
      }
    }
  }

 private:
  void MergeIfWorthIt(const std::vector<WorkCopy>& copies) {
    uint64_t merged = 0;
    for (const WorkCopy& c : copies) merged += FileSize(c.path);
    if (!WorthMerging(merged, rules_)) return LeftAsItCame();
    const std::wstring archive = Merge(copies);
    const uint64_t sent = FileSize(archive);
    if (!WorthAttaching(merged, sent, rules_)) return LeftAsItCame();
    // Here the send is decided: every attachment merged leaves the item,
    // and the archive is attached.
    ReplaceByArchive(copies, archive);
    statistics::AddCompressed(merged, sent);
  }

  // Walks the attachments from the last to the first and brings the content
  // of each one that is to be merged into the work folder. The item is only
  // read. An attachment whose content cannot be brought in, or cannot be
  // read to its end, stays on the item; so do the ones that the message
  // needs where they are (kept_attachments.h), and one whose names Outlook
  // refuses to give.
  std::vector<WorkCopy> BringIn() {
    std::vector<WorkCopy> copies;
    const InlineReferences inline_ = InlineReferences::Of(item_);
    const long n = item::AttachmentCount(item_);
    for (long i = n; i >= 1; --i) {
      std::wstring p, f;
      try {
        p = item::PathName(item_, i);
        f = item::FileName(item_, i);
      } catch (const ComError& e) {
        TraceFailure(kBringingIn, e.hr(), Stays(i, L"", std::string("Outlook refused its names: ") + e.what()).c_str());
        continue;
      }
      if (HasArchiveExtension(!p.empty() ? p : f, type_) && (!p.empty() || !f.empty())) {
        archiveFlag_ = true;
        continue;
      }
      const std::optional<long> type = item::AttachmentType(item_, i);
      if (WhyItStays(item_, i, type, f, inline_) != KeptAs::kNotKept) continue;
      if (StaysByRule(!p.empty() ? p : f, rules_)) {
        keptByRule_ = true;
        continue;
      }
      if (std::optional<WorkCopy> copy = BringIn(i, type, p, f)) copies.push_back(std::move(*copy));
    }
    return copies;
  }

  std::optional<WorkCopy> BringIn(long i, std::optional<long> type, const std::wstring& p, const std::wstring& f) {
    if (type == olEmbeddeditem) {
      const std::wstring shown = DisplayNameOr(i, f);
      std::optional<WorkCopy> copy = Saved(i, MessageFileName(shown), shown);
      if (copy) copy->attachedItem = true;
      return copy;
    }
    if (!p.empty()) {
      // A file that another program holds without sharing is not linked
      // at all: its link could not be deleted either.
      if (!OpensForReading(p)) {
        const DWORD error = GetLastError();
        TraceWin32Failure(kBringingIn, error, Stays(i, p, "its file does not open for reading").c_str());
        return std::nullopt;
      }
      const std::wstring name = SafeFileName(FileNamePart(p));
      const std::wstring fileName = f.empty() ? name : SafeFileName(f);
      const std::wstring target = names_.Path(name);
      if (!LinkOrCopy(p, target) || !ReadableToItsEnd(target)) {
        const DWORD error = GetLastError();
        TraceWin32Failure(kBringingIn, error, Stays(i, p, "its copy could not be made or read to its end").c_str());
        DeleteFileW(LongPath(target).c_str());
        return std::nullopt;
      }
      return WorkCopy{i, target, fileName, DisplayNameOr(i, fileName)};
    }
    if (!f.empty()) {
      const std::wstring name = SafeFileName(f);
      return Saved(i, name, DisplayNameOr(i, name));
    }
    return std::nullopt;
  }

  // Attachment i saved by Outlook under `name`. Outlook refuses some (an OLE
  // object has no file to write); they stay.
  std::optional<WorkCopy> Saved(long i, const std::wstring& name, const std::wstring& shown) {
    const std::wstring target = names_.Path(name);
    try {
      SaveAsFile(i, target);
    } catch (const ComError& e) {
      TraceFailure(kBringingIn, e.hr(), Stays(i, name, std::string("Outlook did not save it: ") + e.what()).c_str());
      DeleteFileW(LongPath(target).c_str());
      return std::nullopt;
    }
    if (!ReadableToItsEnd(target)) {
      const DWORD error = GetLastError();
      TraceWin32Failure(kBringingIn, error, Stays(i, name, "its saved copy could not be read to its end").c_str());
      DeleteFileW(LongPath(target).c_str());
      return std::nullopt;
    }
    return WorkCopy{i, target, name, shown};
  }

  // Outlook saves through the plain file calls, which stop at MAX_PATH: a
  // longer target is saved under a short name in the send's own folder and
  // then moved to its place.
  void SaveAsFile(long i, const std::wstring& target) {
    if (target.size() < MAX_PATH) return item::SaveAsFile(item_, i, target);
    const std::wstring saved = work_.OwnPath() + L"saved";
    item::SaveAsFile(item_, i, saved);
    if (!MoveFileExW(LongPath(saved).c_str(), LongPath(target).c_str(), 0)) {
      const DWORD error = GetLastError();
      DeleteFileW(LongPath(saved).c_str());
      throw ComError(HRESULT_FROM_WIN32(error), "Cannot move the saved copy to its long name");
    }
  }

  std::wstring DisplayNameOr(long i, const std::wstring& fallback) const {
    try {
      const std::wstring shown = item::DisplayName(item_, i);
      if (!shown.empty()) return shown;
    } catch (const ComError&) {
    }
    return fallback;
  }

  // A rule sends the message as it came: every attachment as the user
  // attached it, and no note, since no archive of ours is on it.
  static void LeftAsItCame() { statistics::AddLeftAsItCame(); }

  // Merges the work copies, in the item's order, into the archive; throws
  // when the engine reports a failure or no archive is there. The names go
  // to the engine in UTF-8, so that each arrives exactly.
  std::wstring Merge(const std::vector<WorkCopy>& copies) const {
    std::vector<std::string> files;
    for (auto c = copies.rbegin(); c != copies.rend(); ++c) files.push_back(WideToUtf8(c->path));
    const std::wstring archive = work_.Path() + AnsiToWide(send_texts::kArchiveBaseName) + L"." + AnsiToWide(type_);
    const int32_t merged = CreateMergedArchive(WideToUtf8(archive).c_str(), kOstrelMergeUtf8,
                                               WriteCommaText(files).c_str(), send_texts::kEngineProfile);
    if (!merged || !ReadableToItsEnd(archive)) throw Error("The engine made no archive");
    return archive;
  }

  // Deletes the merged attachments, from the last to the first so that each
  // position still names its attachment, and attaches the archive at
  // position 1. A failure on the way puts back what was deleted.
  void ReplaceByArchive(const std::vector<WorkCopy>& copies, const std::wstring& archive) {
    size_t deleted = 0;
    try {
      for (const WorkCopy& c : copies) {
        item::Delete(item_, c.position);
        ++deleted;
      }
      item::Add(item_, archive, 1, AnsiToWide(send_texts::kArchiveDisplayName));
    } catch (...) {
      PutBack(copies, deleted);
      throw;
    }
    archiveFlag_ = true;
  }

  // Puts the first `deleted` of `copies` back at their places, from the
  // first position up, so that each lands where it was. One that fails does
  // not stop the others, and the work folder then stays: it holds the only
  // copy.
  void PutBack(const std::vector<WorkCopy>& copies, size_t deleted) noexcept {
    for (size_t k = deleted; k-- > 0;) {
      try {
        item::Add(item_, UnderFileName(copies[k], static_cast<int>(k)), copies[k].position, copies[k].displayName);
        if (copies[k].attachedItem)
          TraceNotice(kPuttingBack, ("the attached item \"" + WideToUtf8(copies[k].displayName) +
                                     "\" came back as a .msg file, no longer an Outlook item")
                                        .c_str());
      } catch (...) {
        TraceCaught(kPuttingBack);
        work_.Keep();
      }
    }
  }

  // The work copy under the attachment's own file name: it may have been
  // made under another one ("_" appended), and Outlook names an attachment
  // after its source file.
  std::wstring UnderFileName(const WorkCopy& c, int n) const {
    if (FileNamePart(c.path) == std::wstring_view(c.fileName)) return c.path;
    const std::wstring folder = work_.OwnPath() + std::to_wstring(n) + L"\\";
    CreateDirectoryW(LongPath(folder).c_str(), nullptr);
    const std::wstring copy = folder + c.fileName;
    return CopyFileW(LongPath(c.path).c_str(), LongPath(copy).c_str(), FALSE) ? copy : c.path;
  }

  IDispatch* item_;
  const std::string type_;
  const rules::SendRules rules_;
  WorkFolder work_;
  UniqueNames names_;
  bool archiveFlag_ = false;
  // An attachment stayed because its type is never compressed.
  bool keptByRule_ = false;
};

void ShowInvalidTypeMessage() {
  MessageBoxA(GetForegroundWindow(), send_texts::kInvalidTypeMessage, send_texts::kMessageCaption,
              MB_OK | MB_ICONERROR);
}

void Compress(IDispatch* item, int16_t& cancel, MessageChoice choice) {
  if (!item) return;
  if (item::AttachmentCount(item) == 0) return;
  std::string type = ReadArchiveType();
  if (choice == MessageChoice::AsItIs) {
    // Counted only when the settings would have compressed it.
    if (type != settings::kDontCompress) statistics::AddLeftAsItCame();
    return;
  }
  if (type == settings::kDontCompress) {
    if (choice != MessageChoice::Compress) return;
    type.clear();
  }
  if (type.empty()) type = settings::kDefaultArchiveType;
  rules::SendRules rules = rules::ReadSendRules();
  // Before the type is checked: a message that goes as it came needs none.
  if (GoesToNeverTo(item, rules.neverTo)) {
    statistics::AddLeftAsItCame();
    return;
  }
  if (!EngineOffers(type)) {
    ShowInvalidTypeMessage();
    cancel = -1;
    return;
  }
  Send(item, type, std::move(rules)).Run();
}

}  // namespace

void HandleItemSend(IDispatch* item, int16_t& cancel, MessageChoice choice) noexcept {
  // Whatever fails, Outlook gets the item back as it now stands and sends it.
  try {
    Compress(item, cancel, choice);
  } catch (...) {
    TraceCaught("the send handler");
  }
}

}  // namespace pravel
