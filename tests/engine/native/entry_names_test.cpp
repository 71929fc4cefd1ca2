// Two files that an extractor on Windows would write to one name are refused
// before anything is written; names that Windows keeps apart both enter.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "engine/archive/listing.h"
#include "engine/archive/merge.h"
#include "engine/archive/posix_files.h"
#include "tests/engine/native/test_files.h"

namespace ostrel {
namespace {

// Each row is tried in both formats: two files are made, opened as inputs and written to one
// archive. Either the write succeeds and the listing must show both names, or an ArchiveError
// comes back; the row's flag says which outcome is right.
TEST(EntryNames, NamesWindowsTakesForOneAreRefusedAndOthersBothEnter) {
  const struct {
    const char* what;
    const char* first;  // in the folder "d1"
    const char* second; // in "d2"
    bool one;           // one name to Windows
  } cases[] = {
      {"ASCII letters", "report.pdf", "REPORT.PDF", true},
      {"Latin-1", "\xc3\x84rger.txt", "\xc3\xa4rger.TXT", true},                        // Ärger, ärger
      {"Latin Extended-A", "\xc5\x81\xc3\xb3" "d\xc5\xba.txt", "\xc5\x82\xc3\x93" "D\xc5\xb9.txt", true},  // Łódź, łÓDŹ
      {"Latin Extended-B", "\xc8\x98" "edin\xc8\x9b\xc4\x83.doc", "\xc8\x99" "EDIN\xc8\x9a\xc4\x82.DOC", true},  // Ședință
      {"Latin Extended Additional", "Ti\xe1\xba\xbfng.txt", "TI\xe1\xba\xbeNG.txt", true},  // Tiếng, TIẾNG
      {"Greek, with the final sigma", "\xce\xbf\xce\xb4\xcf\x8c\xcf\x82.txt", "\xce\x9f\xce\x94\xce\x8c\xce\xa3.txt",
       true},  // οδός, ΟΔΌΣ
      {"Cyrillic", "\xd0\x9e\xd1\x82\xd1\x87\xd1\x91\xd1\x82.xls", "\xd0\x9e\xd0\xa2\xd0\xa7\xd0\x81\xd0\xa2.XLS",
       true},  // Отчёт, ОТЧЁТ
      {"fullwidth Latin", "\xef\xbd\x81.txt", "\xef\xbc\xa1.txt", true},  // ａ, Ａ
      {"a backslash, which enters as \"_\"", "a\\b.txt", "a_b.txt", true},
      {"the same name", "a.txt", "a.txt", true},
      {"sharp s and SS", "stra\xc3\x9f" "e.txt", "STRASSE.TXT", false},
      {"dotless i and I", "\xc4\xb1.txt", "I.txt", false},
      {"long s and S", "\xc5\xbf.txt", "S.txt", false},
      {"composed and decomposed accents", "\xc3\xa9.txt", "e\xcc\x81.txt", false},
      {"accented and plain", "\xc3\xa1.txt", "a.txt", false},
      {"Latin-1 bytes, not UTF-8", "\xe4.txt", "\xc4.txt", false},  // ä, Ä
      {"a byte that is not UTF-8 and a letter", "\xc3.txt", "\xc3\x83.txt", false},
  };
  for (const auto& c : cases) {
    // A fresh folder for each row keeps the closing check exact, since nothing from an earlier row
    // can be in it.
    test::TempFolder folder;
    std::vector<std::string> paths;
    // Separate folders let both files exist even when the names are identical, as in the row with
    // a.txt twice. The order matters in the handler: paths[1] is the file refused, paths[0] the
    // one it clashes with.
    for (const auto& [sub, name] : {std::pair{"d1", c.first}, std::pair{"d2", c.second}}) {
      std::filesystem::create_directory(folder.path() / sub);
      paths.push_back(folder / (std::string(sub) + "/" + name));
      test::WriteAll(paths.back(), name);
    }
    for (ArchiveFormat format : {ArchiveFormat::kZip, ArchiveFormat::kTar}) {
      const std::string archive = folder / (std::string("attachment.") + FormatName(format));
      const std::string what = std::string(c.what) + ", " + FormatName(format);
      try {
        const FileList files = OpenPosixInputs(paths);
        // Declared inside the try, so that a throw from WriteArchive destroys the output before
        // the handler and the folder check run.
        auto out = CreatePosixOutput(archive);
        WriteArchive(format, files, 6, *out, test::Workers());
        EXPECT_FALSE(c.one) << what << ": both entered";
        const auto entries = ListArchive(format, archive);
        // A failed ASSERT leaves the whole test, which keeps the indexing below within bounds.
        ASSERT_EQ(entries.size(), 2u) << what;
        EXPECT_EQ(entries[0].name, files[0]->name()) << what;
        EXPECT_EQ(entries[1].name, files[1]->name()) << what;
        // The folder serves the next format too, and the check below expects no archive after a
        // success either.
        std::filesystem::remove(archive);
      } catch (const ArchiveError& e) {
        EXPECT_TRUE(c.one) << what << ": " << e.what();
        // Every ArchiveError lands here, so the code is what tells a name clash from another
        // failure.
        EXPECT_EQ(e.error(), EEXIST) << what << ": " << e.what();
        // The cause names the file that was refused, and the one it clashes with.
        EXPECT_NE(std::string(e.what()).find(paths[1]), std::string::npos) << what << ": " << e.what();
        EXPECT_NE(std::string(e.what()).find(paths[0]), std::string::npos) << what << ": " << e.what();
      }
      // Reached after both outcomes: a refused pair must leave no archive behind, not even part of
      // one.
      EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"d1", "d2"})) << what;
    }
  }
}

}  // namespace
}  // namespace ostrel
