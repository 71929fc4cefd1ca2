#pragma once
// Attachment names come from Outlook, that is from whoever wrote the mail or
// the file: they are outside input. Before one names a file in the work
// folder it is reduced to a plain file name that Windows can create there.
// Names are UTF-16 throughout, so a name in any script arrives as it is.
#include <string>
#include <string_view>
#include <vector>

namespace pravel {

// A name as a file name of its own: every character that a file name cannot
// hold (control characters, \ / : < > " | ? *, and a UTF-16 surrogate without
// its partner) becomes "_", trailing dots and blanks are dropped as Windows
// drops them, and "_" goes after a reserved device name (CON, NUL, COM1,
// LPT1 ... with or without an extension). A name with nothing left becomes
// "_". An attachment's FileName and DisplayName are such names: an attached
// item is named by its subject, which may well hold a colon or a slash.
std::wstring SafeFileName(std::wstring_view name);

// Whether two names are one file's name: letter case ignored across
// Unicode, as the file system compares them.
bool SameFileName(std::wstring_view a, std::wstring_view b);

// Hands out the names of one folder (ending in "\") for new files: `name`
// with "_" appended for as long as a file or folder of that name is there
// already, or the name was handed out before.
class UniqueNames {
 public:
  explicit UniqueNames(std::wstring folder) : folder_(std::move(folder)) {}
  // The full path of the name handed out.
  std::wstring Path(std::wstring name);

 private:
  bool Taken(const std::wstring& name) const;
  std::wstring folder_;
  std::vector<std::wstring> given_;
};

}  // namespace pravel
