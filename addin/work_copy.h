#pragma once
// Bringing the content of an attachment into the work folder, and checking
// that the engine will be able to read it. Every path may be longer than
// MAX_PATH: the work folder lies deep below the temporary directory, and an
// attachment's name may have 255 characters.
#include <string>

namespace pravel {

// Makes `target` (a new name in the work folder) hold the content of the
// user's file `source`: a hard link where the volume allows one, so that no
// byte is copied, else a copy. The link shares the user's file, so nothing
// of the send may write through it: the send only reads its attachments, and
// the work folder deletes a link without touching its attributes, which is
// why a read-only file (which could only be deleted by clearing them) and a
// link of the user's own (whose target the attributes do not describe) are
// copied instead; a copy is never read-only. False when neither works.
bool LinkOrCopy(const std::wstring& source, const std::wstring& target);

// Whether the file at `path` opens for reading as the engine opens it. A
// file that another program holds open without sharing does not.
bool OpensForReading(const std::wstring& path);

// Whether the file at `path` opens for reading and reads to its end.
bool ReadableToItsEnd(const std::wstring& path);

}  // namespace pravel
