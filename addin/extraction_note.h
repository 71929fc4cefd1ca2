#pragma once
// The extraction note: a small HTML page that tells the recipient how to open
// the archive, attached as "How to Extract the Attachments" when the "note"
// setting is exactly "yes".
#include <oaidl.h>

#include <string>

namespace pravel {

class WorkFolder;

// The note's 20 lines for `archiveType` (inserted as stored), each followed
// by CR LF; single-byte text, no byte-order mark.
std::string ExtractionNote(const std::string& archiveType);

// Reads "note"; when the one in force is "yes", writes the note in the work
// folder's own folder as "attachment.html" and attaches it at position 1.
// Throws on an I/O error or a refused Add.
void AddExtractionNote(IDispatch* item, const WorkFolder& work, const std::string& archiveType);

}  // namespace pravel
