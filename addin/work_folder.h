#pragma once
// The private folder of one send, below the temporary directory:
//   <temp>\Ostrel\Gizmoras\Outlook Add-In\        made by the first send, kept
//   <that>\{GUID}\                                 this send's work folder
//   <work folder>\<attachments, the archive>
//   <work folder>\Pravel\                          what the send writes itself
// The folder and all it holds go when the object does, on every path out of
// the send, unless it is kept; the parent stays. Making it throws when there
// is no temporary directory or no new GUID, or the folder is there already.
// Paths are UTF-16: the temporary directory may lie below a user name in any
// script.
#include <string>

namespace pravel {

class WorkFolder {
 public:
  WorkFolder();
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  // The work folder, ending in "\". It holds what goes into the archive.
  const std::wstring& Path() const { return path_; }
  // A folder inside it, ending in "\", made before any attachment is saved,
  // so that no attachment's name can collide with what the send writes
  // there (the note, copies to put back).
  const std::wstring& OwnPath() const { return own_; }

  // Leaves the folder on disk: it holds the only copy of something.
  void Keep() { keep_ = true; }

 private:
  std::wstring path_;
  std::wstring own_;
  bool keep_ = false;
};

}  // namespace pravel
