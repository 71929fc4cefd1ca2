#include "send_handler.h"

#include <windows.h>

#include <string>
#include <vector>

#include "OstrelAPI.h"
#include "archive_type.h"
#include "extraction_note.h"
#include "item_access.h"
#include "path.h"
#include "safe_file_name.h"
#include "send_texts.h"
#include "settings.h"
#include "text/comma_text.h"
#include "win/com_error.h"
#include "work_copy.h"
#include "work_folder.h"

namespace pravel {
namespace {

// An attachment whose content is in the work folder, ready to be merged:
// where it is on the item, its work copy, and the file name it goes back
// under should it have to be put back.
struct WorkCopy {
  long position;
  std::string path;
  std::string fileName;
};

class Send {
 public:
  Send(IDispatch* item, const std::string& archiveType) : item_(item), type_(archiveType) {}

  // First every work copy is made, while the item stays as it came; then the
  // engine merges them; only once the archive exists do the merged
  // attachments leave the item and the archive take their place. A failure
  // before that changes nothing on the item.
  void Run() {
    const std::vector<WorkCopy> copies = BringIn();
    if (!copies.empty()) {
      const std::string archive = Merge(copies);
      // Here the send is decided: every attachment merged leaves the item,
      // and the archive is attached.
      ReplaceByArchive(copies, archive);
    }
    // From here the archive on the item holds everything taken off; a failing
    // note leaves the item with the archive and without the note.
    if (archiveFlag_) {
      try {
        AddExtractionNote(item_, work_, type_);
      } catch (...) {
      }
    }
  }

 private:
  // Walks the attachments from the last to the first and brings the content
  // of each one that is to be merged into the work folder. The item is only
  // read. An attachment whose content cannot be brought in, or cannot be
  // read to its end, stays on the item.
  std::vector<WorkCopy> BringIn() {
    std::vector<WorkCopy> copies;
    const long n = item::AttachmentCount(item_);
    for (long i = n; i >= 1; --i) {
      const std::string p = item::PathName(item_, i);
      const std::string f = item::FileName(item_, i);
      if (!p.empty()) {
        if (HasArchiveExtension(p, type_)) {
          archiveFlag_ = true;
          continue;
        }
        // A file that another program holds without sharing is not linked
        // at all: its link could not be deleted either.
        if (!OpensForReading(p)) continue;
        const std::string name = SafeFileName(p);
        const std::string target = UniquePath(work_.Path(), name);
        if (!LinkOrCopy(p, target) || !ReadableToItsEnd(target)) {
          DeleteFileA(target.c_str());
          continue;
        }
        copies.push_back({i, target, f.empty() ? name : SafeFileName(f)});
      } else if (!f.empty()) {
        if (HasArchiveExtension(f, type_)) {
          archiveFlag_ = true;
          continue;
        }
        const std::string name = SafeFileName(f);
        const std::string target = UniquePath(work_.Path(), name);
        if (!SaveAsFile(i, target) || !ReadableToItsEnd(target)) {
          DeleteFileA(target.c_str());
          continue;
        }
        copies.push_back({i, target, name});
      }
    }
    return copies;
  }

  // Whether Outlook wrote the attachment's content to `target`. Outlook
  // refuses some (an OLE object has no file to write); they stay.
  bool SaveAsFile(long i, const std::string& target) const {
    try {
      item::SaveAsFile(item_, i, target);
      return true;
    } catch (const ComError&) {
      return false;
    }
  }

  // Merges the work copies, in the item's order, into the archive; throws
  // when the engine reports a failure or no archive is there.
  std::string Merge(const std::vector<WorkCopy>& copies) const {
    std::vector<std::string> files;
    for (auto c = copies.rbegin(); c != copies.rend(); ++c) files.push_back(c->path);
    const std::string archive = work_.Path() + send_texts::kArchiveBaseName + "." + type_;
    const int32_t merged =
        CreateMergedArchive(archive.c_str(), 0, WriteCommaText(files).c_str(), send_texts::kEngineProfile);
    if (!merged || !ReadableToItsEnd(archive)) throw Error("The engine made no archive");
    return archive;
  }

  // Deletes the merged attachments, from the last to the first so that each
  // position still names its attachment, and attaches the archive at
  // position 1. A failure on the way puts back what was deleted.
  void ReplaceByArchive(const std::vector<WorkCopy>& copies, const std::string& archive) {
    size_t deleted = 0;
    try {
      for (const WorkCopy& c : copies) {
        item::Delete(item_, c.position);
        ++deleted;
      }
      item::Add(item_, archive, 1, send_texts::kArchiveDisplayName);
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
        item::Add(item_, UnderFileName(copies[k], static_cast<int>(k)), copies[k].position, copies[k].fileName);
      } catch (...) {
        work_.Keep();
      }
    }
  }

  // The work copy under the attachment's own file name: it may have been
  // made under another one ("_" appended), and Outlook names an attachment
  // after its source file.
  std::string UnderFileName(const WorkCopy& c, int n) const {
    if (ExtractFileName(c.path) == c.fileName) return c.path;
    const std::string folder = work_.OwnPath() + std::to_string(n) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string copy = folder + c.fileName;
    return CopyFileA(c.path.c_str(), copy.c_str(), FALSE) ? copy : c.path;
  }

  IDispatch* item_;
  const std::string type_;
  WorkFolder work_;
  bool archiveFlag_ = false;
};

void ShowInvalidTypeMessage() {
  MessageBoxA(GetForegroundWindow(), send_texts::kInvalidTypeMessage, send_texts::kMessageCaption,
              MB_OK | MB_ICONERROR);
}

void Compress(IDispatch* item, int16_t& cancel) {
  if (!item) return;
  if (item::AttachmentCount(item) == 0) return;
  std::string type = ReadArchiveType();
  if (type == settings::kDontCompress) return;
  if (type.empty()) type = settings::kDefaultArchiveType;
  if (!EngineOffers(type)) {
    ShowInvalidTypeMessage();
    cancel = -1;
    return;
  }
  Send(item, type).Run();
}

}  // namespace

void HandleItemSend(IDispatch* item, int16_t& cancel) noexcept {
  // Whatever fails, Outlook gets the item back as it now stands and sends it.
  try {
    Compress(item, cancel);
  } catch (...) {
  }
}

}  // namespace pravel
