#pragma once
// Every text that the send puts before a user or a recipient, in one place:
// display names, the invalid-type message, and the extraction note with the
// archiver maker's download address.
namespace pravel::send_texts {

inline constexpr char kArchiveDisplayName[] = "Compressed Attachments";
inline constexpr char kNoteDisplayName[] = "How to Extract the Attachments";
inline constexpr char kNoteFileName[] = "attachment.html";
// The merged archive is this name plus "." plus the archive type as stored.
inline constexpr char kArchiveBaseName[] = "attachment";
// The engine profile whose settings a send applies; the options page edits the same one.
inline constexpr char kEngineProfile[] = "Shell";

inline constexpr char kMessageCaption[] = "Pravel Add-In";
// Three lines joined by carriage returns alone, an empty line after the first.
inline constexpr char kInvalidTypeMessage[] =
    "Attachments to this message cannot be compressed, because you have not chosen a valid archive type:"
    "\r\r"
    "1. Click the Tools menu, and choose Options,"
    "\r"
    "2. Select the Pravel tab, and choose an available archive type.";

// Where a recipient downloads the maker's archiver: a reserved example
// domain, so that no link in a sent mail points at a third party.
inline constexpr char kDownloadAddress[] = "http://www.example.com/files/TolvaneLumbra2003.exe";

// The note's lines, each followed by CR LF. kArchiveTypeMark stands for the
// archive type as stored and kAddressMark for kDownloadAddress.
inline constexpr char kArchiveTypeMark = '\1';
inline constexpr char kAddressMark = '\2';
inline constexpr const char* kNoteLines[] = {
    "<html>",
    "<head>",
    "<title>Tolvane Lumbra 2003</title>",
    "</head>",
    "<body style=\"font-family: Tahoma; font-size: 10pt\">",
    "<p>This email contains a <b>\1 </b>attachment. It is strongly recommended that you",
    "<a href=\"\2\">download",
    "Lumbra</a> to extract the files inside this compressed attachment.</p>",
    "<p><a href=\"\2\">Lumbra</a>",
    "integrates with Outlook 2000/2002, transparently compressing your email",
    "attachments, just like this email you received. It also makes archives appear as",
    "regular folders in Explorer, so you can easily browse, compress, and extract",
    "your archives. It supports 26 archive types for compression and 40 for",
    "extraction.</p>",
    "<p>If you already have a compression tool installed on your computer which can",
    "extract <b>\1 </b>files, you do not need to",
    "<a href=\"\2\">download",
    "Lumbra</a> to extract this attachment.</p>",
    "</body>",
    "</html>",
};

}  // namespace pravel::send_texts
