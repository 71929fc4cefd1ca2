#include "send_handler.h"

#include <windows.h>

#include <string>
#include <vector>

#include "OstrelAPI.h"
#include "archive_type.h"
#include "extraction_note.h"
#include "item_access.h"
#include "list_files.h"
#include "path.h"
#include "safe_file_name.h"
#include "send_texts.h"
#include "settings.h"
#include "text/comma_text.h"
#include "win/com_error.h"
#include "win/trace.h"
#include "work_copy.h"
#include "work_folder.h"

namespace pravel {
namespace {

// An attachment taken off the item: where it was, where its content is now,
// and the file name it goes back under.
struct TakenOff {
  long position;
  std::string savedPath;
  std::string fileName;
};

bool IsFile(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

class Send {
 public:
  Send(IDispatch* item, const std::string& archiveType) : item_(item), type_(archiveType) {}

  // Walks the attachments from the last to the first, merges what it took
  // off and attaches the archive, then adds the note.
  void Run() {
    try {
      TakeOffAttachments();
      AttachArchive();
    } catch (...) {
      PutBack();
      throw;
    }
    // From here the archive on the item holds everything taken off; a failing
    // note leaves the item with the archive and without the note.
    if (archiveFlag_) {
      try {
        AddExtractionNote(item_, work_, type_);
      } catch (...) {
        TraceCaught("the send's extraction note");
      }
    }
  }

 private:
  void TakeOffAttachments() {
    const long n = item::AttachmentCount(item_);
    for (long i = n; i >= 1; --i) {
      const std::string p = item::PathName(item_, i);
      const std::string f = item::FileName(item_, i);
      if (!p.empty()) {
        if (HasArchiveExtension(p, type_)) {
          archiveFlag_ = true;
          continue;
        }
        const std::string name = SafeFileName(p);
        const std::string target = UniquePath(work_.Path(), name);
        // A file that cannot be brought in stays attached.
        if (!LinkOrCopy(p, target) || !IsFile(target)) {
          DeleteFileA(target.c_str());
          continue;
        }
        TakeOff(i, target, f.empty() ? name : SafeFileName(f));
      } else if (!f.empty()) {
        if (HasArchiveExtension(f, type_)) {
          archiveFlag_ = true;
          continue;
        }
        const std::string name = SafeFileName(f);
        const std::string target = UniquePath(work_.Path(), name);
        item::SaveAsFile(item_, i, target);
        // Content that did not arrive stays attached.
        if (!IsFile(target)) continue;
        TakeOff(i, target, name);
      }
    }
  }

  void TakeOff(long i, const std::string& savedPath, const std::string& fileName) {
    item::Delete(item_, i);
    takenOff_.push_back({i, savedPath, fileName});
  }

  void AttachArchive() {
    const std::vector<std::string> files = ListFiles(work_.Path(), "*.*", false);
    if (files.empty()) return;
    const std::string archive = work_.Path() + send_texts::kArchiveBaseName + "." + type_;
    const int32_t merged =
        CreateMergedArchive(archive.c_str(), 0, WriteCommaText(files).c_str(), send_texts::kEngineProfile);
    if (!merged || !IsFile(archive)) throw Error("The engine made no archive");
    item::Add(item_, archive, 1, send_texts::kArchiveDisplayName);
    archiveFlag_ = true;
  }

  // Puts every attachment taken off back at its place, from the first
  // position up, so that each lands where it was. One that fails does not
  // stop the others, and the work folder then stays: it holds the only copy.
  void PutBack() noexcept {
    for (auto t = takenOff_.rbegin(); t != takenOff_.rend(); ++t) {
      try {
        item::Add(item_, UnderFileName(*t, static_cast<int>(t - takenOff_.rbegin())), t->position, t->fileName);
      } catch (...) {
        TraceCaught("putting an attachment back");
        work_.Keep();
      }
    }
  }

  // The saved copy under the attachment's own file name: it may have been
  // saved under another one ("_" appended), and Outlook names an attachment
  // after its source file.
  std::string UnderFileName(const TakenOff& t, int n) const {
    if (ExtractFileName(t.savedPath) == t.fileName) return t.savedPath;
    const std::string folder = work_.OwnPath() + std::to_string(n) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string copy = folder + t.fileName;
    return CopyFileA(t.savedPath.c_str(), copy.c_str(), FALSE) ? copy : t.savedPath;
  }

  IDispatch* item_;
  const std::string type_;
  WorkFolder work_;
  bool archiveFlag_ = false;
  // In the order taken off: from the last position to the first.
  std::vector<TakenOff> takenOff_;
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
    TraceCaught("the send handler");
  }
}

}  // namespace pravel
