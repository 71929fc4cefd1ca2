/*
 * Checks two sets of conversions: between archive formats and the paths and names that stand for
 * them, and between Unix times and the packed DOS date and time. The format tests mostly go round
 * in a circle, from a format to its text and back, over kAllFormats, so a format added there is
 * covered too. The time tests build their inputs in the machine's own time zone, so they hold in
 * whichever zone they run.
 */
#include "engine/archive/format.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>

#include "engine/archive/dos_time.h"

namespace ostrel {
namespace {

// Only the text after the last dot of the last path component counts: attachment.tar.gz is judged
// by gz, and the dot in folder.zip belongs to a folder. A bare .zip still counts as an extension.
TEST(FormatForPath, FollowsTheLastExtensionInAnyCase) {
  const struct {
    const char* path;
    std::optional<ArchiveFormat> format;
  } cases[] = {
      {"C:\\Temp\\attachment.ZIP", ArchiveFormat::kZip},
      {"attachment.zip", ArchiveFormat::kZip},
      {"C:\\Temp\\a.Tar", ArchiveFormat::kTar},
      {"/tmp/a.tGz", ArchiveFormat::kTgz},
      {"C:a.zip", ArchiveFormat::kZip},
      {".zip", ArchiveFormat::kZip},
      {"C:\\Temp\\a.rar", std::nullopt},
      {"C:\\Temp\\attachment", std::nullopt},
      {"attachment.zip.bak", std::nullopt},
      {"attachment.zipx", std::nullopt},
      {"attachment.tar.gz", std::nullopt},
      {"attachment.", std::nullopt},
      {"C:\\Temp\\folder.zip\\attachment", std::nullopt},
      {"/tmp/folder.tgz/attachment", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatForPath(c.path), c.format) << c.path;
}

TEST(FormatName, IsTheExtensionAndTheOfferedName) {
  for (ArchiveFormat f : kAllFormats) EXPECT_EQ(FormatForPath(std::string("x.") + FormatName(f)), f);
  EXPECT_STREQ(FormatName(ArchiveFormat::kTgz), "TGZ");
}

std::string Cased(std::string text, int (*change)(int)) {
  // The C case functions take unsigned char values or EOF; a negative char would be undefined
  // behaviour.
  for (char& c : text) c = static_cast<char>(change(static_cast<unsigned char>(c)));
  return text;
}

// Each row's extension and type name lead back to its format in either
// letter case, so that the path's extension, the offered type and the
// profile's settings all name the same format.
TEST(FormatRows, ExtensionAndNameLeadBackToTheirFormat) {
  for (ArchiveFormat f : kAllFormats) {
    const FormatRow& row = RowOf(f);
    EXPECT_STREQ(FormatName(f), row.name);
    for (auto change : {::tolower, ::toupper}) {
      EXPECT_EQ(FormatForPath("C:\\Temp\\attachment." + Cased(row.extension, change)), f) << row.extension;
      EXPECT_EQ(FormatNamed(Cased(row.name, change)), f) << row.name;
    }
  }
  // The whole name must match; a trailing space is not trimmed.
  EXPECT_EQ(FormatNamed("RAR"), std::nullopt);
  EXPECT_EQ(FormatNamed("ZIP "), std::nullopt);
}

int64_t Local(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving time applies on that date.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

TEST(DosTime, IsLocalTimeInTwoSecondStepsWithinItsRange) {
  const DosTime t = ToDosTime(Local(2024, 3, 12, 9, 30, 17));
  EXPECT_EQ(t.date, (2024 - 1980) << 9 | 3 << 5 | 12);
  // Seconds are kept halved: 17 becomes 8, which reads back as 16.
  EXPECT_EQ(t.time, 9 << 11 | 30 << 5 | 8);
  EXPECT_EQ(FromDosTime(t), Local(2024, 3, 12, 9, 30, 16));

  // Times before 1980 are clamped to its first midnight, not wrapped.
  const DosTime early = ToDosTime(Local(1975, 6, 1, 12, 0, 0));
  EXPECT_EQ(early.date, 1 << 5 | 1);
  EXPECT_EQ(early.time, 0);
  EXPECT_EQ(ToDosTime(-1).date, early.date);

  const DosTime late = ToDosTime(Local(2110, 1, 1, 0, 0, 0));
  // The year field ends at 127, so 2110 becomes 31 December 2107, 23:59:58.
  EXPECT_EQ(late.date, 127 << 9 | 12 << 5 | 31);
  EXPECT_EQ(late.time, 23 << 11 | 59 << 5 | 29);
}

}  // namespace
}  // namespace ostrel
