// An archive appears at its path only when it is complete: failures leave no
// file and keep an earlier one, and no temporary file stays behind.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/archive/merge.h"
#include "engine/archive/posix_files.h"
#include "tests/engine/native/test_files.h"

namespace ostrel {
namespace {

using test::ReadAll;
using test::WriteAll;

// Puts a good file first, so the fault comes from the second one. The case numbers follow the
// order of `kinds` in the test below: case 0 sets the fault 1 MiB into a file of 3 MiB, case 3
// sets it at 0.
FileList Failing(int which) {
  FileList files;
  files.push_back(test::MemoryFile("first.txt", test::Compressible(300000)));
  switch (which) {
    case 0:
      files.push_back(test::FailingFile("unreadable.bin", 3 << 20, 1 << 20));
      break;
    case 1:
      files.push_back(test::ChangedFile("shrunk.txt", 100000, -1000));
      break;
    case 2:
      files.push_back(test::ChangedFile("grown.txt", 100000, 1000));
      break;
    case 3:
      files.push_back(test::FailingFile("unreadable at once.bin", 100000, 0));
      break;
  }
  return files;
}

TEST(AtomicArchive, AFailureLeavesNothingAndKeepsAnEarlierFile) {
  const char* kinds[] = {"read error midway", "file shrank", "file grew", "read error at once"};
  for (ArchiveFormat format : kAllFormats) {
    for (int kind = 0; kind < 4; ++kind) {
      const std::string what = std::string(FormatName(format)) + ", " + kinds[kind];
      test::TempFolder folder;
      const std::string fresh = folder / (std::string("fresh.") + FormatName(format));
      const std::string earlier = folder / (std::string("earlier.") + FormatName(format));
      WriteAll(earlier, "the archive of an earlier send");
      for (const std::string& target : {fresh, earlier}) {
        const FileList files = Failing(kind);
        // Lives for one pass of the loop, so both outputs are destroyed before the folder is
        // looked at below.
        auto out = CreatePosixOutput(target);
        EXPECT_THROW(WriteArchive(format, files, 6, *out, test::Workers()), ArchiveError) << what;
      }
      // One check covers both targets: a partial fresh archive or a leftover temporary file would
      // add a name to this list.
      EXPECT_EQ(folder.Entries(), std::vector<std::string>{"earlier." + std::string(FormatName(format))}) << what;
      EXPECT_EQ(ReadAll(earlier), "the archive of an earlier send") << what;
    }
  }
}

TEST(AtomicArchive, SuccessReplacesAnEarlierFileWithAnOrdinaryOne) {
  test::TempFolder folder;
  const std::string target = folder / "attachment.zip";
  WriteAll(target, "old");
  FileList files;
  files.push_back(test::MemoryFile("a.txt", "new"));
  auto out = CreatePosixOutput(target);
  WriteArchive(ArchiveFormat::kZip, files, 6, *out, test::Workers());
  // `out` is still alive here, so the archive must be at its path once WriteArchive returns, not
  // only after the output is destroyed.
  EXPECT_EQ(ReadAll(target).substr(0, 4), "PK\3\4");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"attachment.zip"});
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: the owner may write, everyone
  // may read.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(AtomicArchive, ATargetThatCannotBeWrittenFails) {
  test::TempFolder folder;
  // Creating the output must already fail, before there is anything to write.
  EXPECT_THROW(CreatePosixOutput(folder / "missing folder/attachment.zip"), ArchiveError);

  // A folder where the archive should go: refused before anything is written.
  std::filesystem::create_directory(folder.path() / "attachment.zip");
  EXPECT_THROW(CreatePosixOutput(folder / "attachment.zip"), ArchiveError);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"attachment.zip"});
  // The listing above shows only the folder's own name, so this checks that nothing was left
  // inside it.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "attachment.zip"));
}

TEST(PosixInput, RefusesWhatIsNotAReadableRegularFile) {
  test::TempFolder folder;
  EXPECT_THROW(OpenPosixInput(folder / "missing.txt"), ArchiveError);
  EXPECT_THROW(OpenPosixInput(folder.path().string()), ArchiveError);
  WriteAll(folder / "letter.txt", "Dear reader");
  auto file = OpenPosixInput(folder / "letter.txt");
  EXPECT_EQ(file->name(), "letter.txt");
  // "Dear reader" is 11 bytes, and the name checked above is only the last part of the path.
  EXPECT_EQ(file->size(), 11u);
}

}  // namespace
}  // namespace ostrel
