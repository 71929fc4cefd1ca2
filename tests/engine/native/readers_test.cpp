// What independent readers make of the engine's archives where they used to
// disagree with it: times outside ZIP's Unix field, names a Linux file may
// have and Windows or a pax reader may not, and archives whose first bytes
// pass for a TAR header.
#include <sys/stat.h>
#include <sys/wait.h>
#include <utime.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>

#include "engine/archive/dos_time.h"
#include "engine/archive/merge.h"
#include "engine/archive/posix_files.h"
#include "engine/archive/tar_lookalike.h"
#include "tests/engine/native/test_files.h"

namespace ostrel {
namespace {

struct Ran {
  int status;
  std::string out;  // standard output and error
};

Ran Shell(const std::string& command) {
  const std::string full = "LC_ALL=C.UTF-8 " + command + " 2>&1";
  FILE* pipe = ::popen(full.c_str(), "r");
  if (!pipe) return {-1, "cannot run " + command};
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string Merge(const test::TempFolder& folder, ArchiveFormat format, const FileList& files, int level = 6,
                  WorkerPool* pool = test::Workers()) {
  const std::string path = folder / (std::string("attachment.") + FormatName(format));
  auto out = CreatePosixOutput(path);
  WriteArchive(format, files, level, *out, pool);
  return path;
}

// The files of `folder`, each with its bytes.
std::map<std::string, std::string> Extracted(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    files[e.path().filename().string()] = test::ReadAll(e.path().string());
  return files;
}

int64_t ModifiedTime(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtime) : -999;
}

// ZIP's Unix field is signed, but bsdtar and 7z read it unsigned: a time
// before 1970 came out in 2096. Outside 1970 to 2038 the DOS time alone
// stands, clamped to 1980 to 2107, and every reader agrees.
TEST(Readers, TimesOutsideZipsUnixFieldComeOutAsTheDosTime) {
  const struct {
    const char* what;
    int64_t mtime;
  } cases[] = {
      {"1969", -86400},
      {"1930", -86400LL * 365 * 40},
      {"1970", 0},
      {"2024", 1710235800},
      {"the Unix field's last second", std::numeric_limits<int32_t>::max()},
      {"one second later", int64_t{1} << 31},
      {"past the DOS years", int64_t{1} << 33},
  };
  for (const auto& c : cases) {
    test::TempFolder folder;
    FileList files;
    files.push_back(test::MemoryFile("dated.txt", "a dated letter", c.mtime));
    const std::string zip = Merge(folder, ArchiveFormat::kZip, files);
    const bool unix = c.mtime >= 0 && c.mtime <= std::numeric_limits<int32_t>::max();
    const int64_t dos = FromDosTime(ToDosTime(c.mtime));
    for (const std::string tool : {"bsdtar", "7z"}) {
      const std::filesystem::path into = folder.path() / tool;
      std::filesystem::create_directory(into);
      const Ran ran = Shell(tool == "bsdtar" ? "bsdtar -xf " + Quoted(zip) + " -C " + Quoted(into)
                                           : "7z x -y -o" + Quoted(into) + " " + Quoted(zip));
      ASSERT_EQ(ran.status, 0) << c.what << ", " << tool << ": " << ran.out;
      EXPECT_EQ(ModifiedTime((into / "dated.txt").string()), unix ? c.mtime : dos) << c.what << ", " << tool;
    }
    if (!unix) {
      const Ran python = Shell("python3 -c \"import sys, time, zipfile; "
                             "print(int(time.mktime(zipfile.ZipFile(sys.argv[1]).infolist()[0].date_time + (0, 0, -1))))\" " +
                             Quoted(zip));
      EXPECT_EQ(python.out, std::to_string(dos) + "\n") << c.what << ", python";
    }
  }
}

// A backslash in a Linux name would be a folder separator to an extractor on
// Windows; it enters as "_".
TEST(Readers, ABackslashInANameEntersAsAnUnderscore) {
  test::TempFolder folder;
  std::filesystem::create_directory(folder.path() / "files");
  const std::string file = folder / "files/..\\..\\evil.txt";
  test::WriteAll(file, "evil");
  for (ArchiveFormat format : kAllFormats) {
    const std::string archive = Merge(folder, format, OpenPosixInputs({file}));
    const Ran bsdtar = Shell("bsdtar -tf " + Quoted(archive));
    EXPECT_EQ(bsdtar.out, ".._.._evil.txt\n") << FormatName(format);
  }
  const Ran python = Shell("python3 -c \"import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).namelist())\" " +
                         Quoted(folder / "attachment.ZIP"));
  EXPECT_EQ(python.out, "['.._.._evil.txt']\n");
}

// A pax path is UTF-8 unless the header says otherwise; bsdtar refused one
// that is not (a Linux name in Latin-1).
TEST(Readers, ANameThatIsNotUtf8ComesOutOfTarExactly) {
  test::TempFolder folder;
  std::filesystem::create_directory(folder.path() / "files");
  const std::string name = "Pr\xe4sentation.txt";
  test::WriteAll(folder / ("files/" + name), "slides");
  for (ArchiveFormat format : {ArchiveFormat::kTar, ArchiveFormat::kTgz}) {
    const std::string archive = Merge(folder, format, OpenPosixInputs({folder / ("files/" + name)}));
    const std::filesystem::path into = folder.path() / (std::string("out-") + FormatName(format));
    std::filesystem::create_directory(into);
    const Ran bsdtar = Shell("bsdtar -xf " + Quoted(archive) + " -C " + Quoted(into));
    EXPECT_EQ(bsdtar.status, 0) << FormatName(format) << ": " << bsdtar.out;
    EXPECT_EQ(Extracted(into), (std::map<std::string, std::string>{{name, "slides"}})) << FormatName(format);
  }
}

std::string Regressions() {
  const char* dir = std::getenv("OSTREL_REGRESSIONS");
  return dir ? dir : "tests/fuzz/regressions";
}

// An archive the engine once wrote: "_" (262,145 bytes "x") and an empty file
// with a long name, at level 8 on 2 workers. Its first 512 bytes pass a TAR
// header's checksum (the field holds zeros, and the other bytes summed as
// signed chars come to 0), and libarchive listed it as a TAR of one entry.
TEST(Readers, AZipWhoseStartPassedForATarHeaderNowListsAsAZip) {
  const std::string earlier = test::ReadAll(Regressions() + "/whole_path/zip-read-as-tar.zip");
  ASSERT_EQ(earlier.size(), 779u);
  EXPECT_TRUE(PassesTarChecksum(reinterpret_cast<const uint8_t*>(earlier.data())));

  test::TempFolder folder;
  std::filesystem::create_directory(folder.path() / "files");
  const std::vector<std::pair<std::string, std::string>> made = {
      {"_", std::string(262145, 'x')},
      {"%;#&\x7f, ,'=\xef\xbf\xbf\xef\xbb\xbf\xe3\x80\x80\xc2\xa0\xe2\x80\xa8\xf0\x9f\x98\x80.%;#&\x7f, ,'%;#&\x7f, ,'="
       "\xef\xbf\xbf\xef\xbb\xbf\xe3\x80\x80\xc2\xa0\xe2\x80\xa8\xf0\x9f\x98\x80.%;#&\x7f, ,'%;#&\x7f, ,'=\xef\xbf\xbf"
       "\xef\xbb\xbf\xe3\x80\x80\xc2\xa0\xe2\x80\xa8\xf0\x9f\x98\x80.%;#&\x7f, ,'%;#&\x7f, ,'=\xef\xbf\xbf\xef\xbb\xbf"
       "\xe3\x80\x80\xc2\xa0\xe2\x80\xa8\xf0\x9f\x98\x80_",
       ""}};
  std::vector<std::string> paths;
  for (const auto& [name, data] : made) {
    paths.push_back(folder / ("files/" + name));
    test::WriteAll(paths.back(), data);
    const utimbuf times{0x6B25CC57, 0x6B25CC57};
    ASSERT_EQ(::utime(paths.back().c_str(), &times), 0);
  }
  WorkerPool two(2);
  const std::string zip = Merge(folder, ArchiveFormat::kZip, OpenPosixInputs(paths), 8, &two);

  const std::filesystem::path into = folder.path() / "bsdtar";
  std::filesystem::create_directory(into);
  const Ran bsdtar = Shell("bsdtar -xf " + Quoted(zip) + " -C " + Quoted(into));
  EXPECT_EQ(bsdtar.status, 0) << bsdtar.out;
  EXPECT_TRUE(Extracted(into) == (std::map<std::string, std::string>(made.begin(), made.end())));
  const Ran unzip = Shell("unzip -tq " + Quoted(zip));
  EXPECT_EQ(unzip.status, 0) << unzip.out;
  const Ran python = Shell("python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                         "sys.exit(z.testzip() is not None or len(z.namelist()) != 2)\" " + Quoted(zip));
  EXPECT_EQ(python.status, 0) << python.out;
}

// A first header longer than 512 bytes is all a TAR reader looks at: a name
// can make it pass, of digits (which also fill a TAR header's number fields
// as a reader wants them) with the right checksum where the field lies.
TEST(Readers, AFirstNameThatMakesATarHeaderListsAsAZipEntry) {
  const int64_t mtime = 1710235800;
  std::string name(600, '0');
  // The local header as the reader of a TAR sees it: the fixed fields of an
  // empty stored entry, then the name, the checksum field at offsets 148-155.
  const DosTime dos = ToDosTime(mtime);
  const uint8_t fixed[30] = {'P', 'K', 3, 4, 10, 0, 0, 0, 0, 0,
                             static_cast<uint8_t>(dos.time), static_cast<uint8_t>(dos.time >> 8),
                             static_cast<uint8_t>(dos.date), static_cast<uint8_t>(dos.date >> 8),
                             0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 600 & 0xFF, 600 >> 8, 9, 0};
  unsigned sum = 8 * ' ';
  for (uint8_t b : fixed) sum += b;
  for (size_t i = 0; i < 512 - 30; ++i) sum += i + 30 >= 148 && i + 30 < 156 ? 0 : static_cast<uint8_t>(name[i]);
  char field[8];
  std::snprintf(field, sizeof field, "%06o", sum);
  name.replace(148 - 30, 8, std::string(field, 6) + "  ");
  test::TempFolder folder;
  FileList files;
  files.push_back(test::MemoryFile(name, "", mtime));
  const std::string zip = Merge(folder, ArchiveFormat::kZip, files);
  const Ran bsdtar = Shell("bsdtar -tf " + Quoted(zip));
  EXPECT_EQ(bsdtar.out, name + "\n");
}

}  // namespace
}  // namespace ostrel
