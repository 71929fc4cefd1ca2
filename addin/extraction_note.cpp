/*
 * Fills a template of fixed lines, saves the result to disk and attaches it to the message.
 * AddExtractionNote runs these steps in order, or none of them when the setting is not on.
 */
#include "addin/extraction_note.h"

#include <windows.h>

#include "addin/item_access.h"
#include "addin/send_texts.h"
#include "addin/work_folder.h"
#include "shared/settings.h"
#include "shared/win/ansi.h"
#include "shared/win/com_error.h"
#include "shared/win/handles.h"

namespace pravel {
namespace {

void WriteNote(const std::wstring& path, const std::string& text) {
  // Replaces a note left at the same path; share mode 0 keeps others from opening the file while
  // it is written.
  FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
  if (!file) throw Error("Cannot create the note", HRESULT_FROM_WIN32(GetLastError()));
  DWORD written = 0;
  if (!WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
      written != text.size())
    throw Error("Cannot write the note", HRESULT_FROM_WIN32(GetLastError()));
}

}  // namespace

std::string ExtractionNote(const std::string& archiveType) {
  std::string note;
  for (const char* line : send_texts::kNoteLines) {
    // One pass over the template: a mark character inside the inserted archive type is copied as
    // it is, not expanded again.
    for (const char* c = line; *c; ++c) {
      if (*c == send_texts::kArchiveTypeMark) {
        note += archiveType;
      } else if (*c == send_texts::kAddressMark) {
        note += send_texts::kDownloadAddress;
      } else {
        note += *c;
      }
    }
    note += "\r\n";
  }
  return note;
}

void AddExtractionNote(IDispatch* item, const WorkFolder& work, const std::string& archiveType) {
  if (settings::Read(settings::kNote).text != settings::kNoteOn) return;
  const std::wstring path = work.OwnPath() + AnsiToWide(send_texts::kNoteFileName);
  // The handle allows no sharing, so it must be gone before Outlook opens the file; it ends with
  // WriteNote.
  WriteNote(path, ExtractionNote(archiveType));
  item::Add(item, path, 1, AnsiToWide(send_texts::kNoteDisplayName));
}

}  // namespace pravel
