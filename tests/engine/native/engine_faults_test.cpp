// The engine's faults, one table: whatever goes wrong with the files, the
// target or its volume, the archive is not made, nothing is left at the
// target or beside it, an earlier file there is unchanged, and the failure
// says its cause (the system's error code, or what happened to the file).
// Each fault is tried for every format and with no target, an earlier one
// and a read-only earlier one.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/archive/merge.h"
#include "engine/archive/posix_files.h"
#include "tests/engine/native/test_files.h"

namespace ostrel {
namespace {

using test::ReadAll;
using test::WriteAll;

constexpr char kEarlier[] = "the archive of an earlier send";

// A file whose bytes change once its first `served` bytes have been read, as
// when another program rewrites it in place while the engine reads it.
class RewrittenFile final : public InputFile {
 public:
  RewrittenFile(std::string name, size_t size, uint64_t served)
      : InputFile(std::move(name), size, 1710235800), before_(test::Compressible(size)), after_(before_),
        served_(served) {
    for (char& c : after_) c = c == 'e' ? 'E' : c;
  }
  std::unique_ptr<Reader> Open() const override { return std::make_unique<Flipping>(*this); }

 private:
  class Flipping final : public Reader {
   public:
    explicit Flipping(const RewrittenFile& file) : file_(file) {}
    size_t ReadAt(uint64_t offset, void* buffer, size_t size) override {
      const std::string& now = read_ >= file_.served_ ? file_.after_ : file_.before_;
      if (offset >= now.size()) return 0;
      const size_t n = std::min<size_t>(size, now.size() - offset);
      std::memcpy(buffer, now.data() + offset, n);
      read_ += n;
      return n;
    }

   private:
    const RewrittenFile& file_;
    std::atomic<uint64_t> read_{0};
  };
  std::string before_, after_;
  uint64_t served_;
};

// A small tmpfs, to fill up; needs the right to mount (CI runs as root).
class SmallVolume {
 public:
  explicit SmallVolume(const std::filesystem::path& at) : path_(at) {
    std::filesystem::create_directories(path_);
    mounted_ = ::mount("pravel-test", path_.c_str(), "tmpfs", 0, "size=256k") == 0;
  }
  ~SmallVolume() {
    if (mounted_) ::umount(path_.c_str());
  }
  bool mounted() const { return mounted_; }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
};

// One attempt: the files listed by path (and any made in memory), the
// target, and what happens between listing the files and writing.
struct Attempt {
  const test::TempFolder& folder;
  std::filesystem::path targetFolder;
  std::string targetName;
  std::vector<std::string> paths;
  FileList made;
  std::function<void()> afterListing;
  std::unique_ptr<SmallVolume> volume;  // unmounted before the folder goes
  bool oneThread = false;               // the fault depends on the order of reads
  bool skip = false;                    // the fault cannot be made here
  int level = 6;                        // of ZIP and TGZ
};

struct Fault {
  const char* what;
  int error;         // the errno the failure carries; 0 when it is not the system's
  const char* says;  // and a part of its message
  std::function<void(Attempt&)> make;
};

std::string Big(const test::TempFolder& f, const std::string& name) {
  WriteAll(f / name, test::Incompressible(600 * 1024));
  return f / name;
}

// Two different files at `first` and `second` below the folder.
std::vector<std::string> TwoOfOneName(const test::TempFolder& f, const std::string& first, const std::string& second) {
  std::vector<std::string> paths;
  for (const std::string& name : {first, second}) {
    std::filesystem::create_directories(std::filesystem::path(f / name).parent_path());
    WriteAll(f / name, name);
    paths.push_back(f / name);
  }
  return paths;
}

const Fault kFaults[] = {
    {"the target's volume fills up", ENOSPC, "cannot write",
     [](Attempt& a) {
       a.targetFolder = a.folder.path() / "small volume";
       a.volume = std::make_unique<SmallVolume>(a.targetFolder);
       a.skip = !a.volume->mounted();
       a.paths = {Big(a.folder, "big.bin")};
     }},
    {"a file shrinks after it is listed", 0, "shorter",
     [](Attempt& a) {
       const std::string p = Big(a.folder, "shrinks.bin");
       a.paths = {p};
       a.afterListing = [p] { std::filesystem::resize_file(p, 1000); };
     }},
    {"a file grows after it is listed", 0, "longer",
     [](Attempt& a) {
       const std::string p = Big(a.folder, "grows.bin");
       a.paths = {p};
       a.afterListing = [p] { std::filesystem::resize_file(p, 700 * 1024); };
     }},
    {"a file vanishes after it is listed", ENOENT, "cannot open",
     [](Attempt& a) {
       const std::string p = Big(a.folder, "vanishes.bin");
       a.paths = {p};
       a.afterListing = [p] { std::filesystem::remove(p); };
     }},
    // Stored (level 0), ZIP's chunks carry no history for their matches, and
    // the two versions joined passed with a valid CRC.
    {"a file is rewritten in place while it is read, stored", 0, "changed",
     [](Attempt& a) {
       a.made.push_back(std::make_unique<RewrittenFile>("rewritten.txt", 600 * 1024, 300 * 1024));
       a.oneThread = true;
       a.level = 0;
     }},
    {"a file is rewritten in place while it is read, compressed", 0, "changed",
     [](Attempt& a) {
       a.made.push_back(std::make_unique<RewrittenFile>("rewritten.txt", 600 * 1024, 300 * 1024));
       a.oneThread = true;
     }},
    {"a folder in the list", EINVAL, "not a regular file",
     [](Attempt& a) {
       std::filesystem::create_directory(a.folder.path() / "folder");
       a.paths = {a.folder / "folder"};
     }},
    {"a dangling link in the list", ENOENT, "cannot open",
     [](Attempt& a) {
       std::filesystem::create_symlink(a.folder / "nowhere", a.folder / "dangling");
       a.paths = {a.folder / "dangling"};
     }},
    // Opening a FIFO for reading would wait for a writer forever.
    {"a FIFO in the list", EINVAL, "not a regular file",
     [](Attempt& a) {
       ASSERT_EQ(::mkfifo((a.folder / "fifo").c_str(), 0600), 0);
       a.paths = {a.folder / "fifo"};
     }},
    {"a device in the list", EINVAL, "not a regular file", [](Attempt& a) { a.paths = {"/dev/zero"}; }},
    {"the same file twice", EINVAL, "listed twice",
     [](Attempt& a) {
       WriteAll(a.folder / "a.txt", "a");
       std::filesystem::create_symlink(a.folder / "a.txt", a.folder / "link to a.txt");
       a.paths = {a.folder / "a.txt", a.folder / "link to a.txt"};
     }},
    // Extracted on Windows, one would take the other's place.
    {"two files of one name in two folders", EEXIST, "same name",
     [](Attempt& a) { a.paths = TwoOfOneName(a.folder, "d1/a.txt", "d2/a.txt"); }},
    {"two files of one name in another letter case, in one folder", EEXIST, "same name",
     [](Attempt& a) { a.paths = TwoOfOneName(a.folder, "d1/a.txt", "d1/A.TXT"); }},
    {"two files of one name in another letter case, in two folders", EEXIST, "same name",
     [](Attempt& a) { a.paths = TwoOfOneName(a.folder, "d1/a.txt", "d2/A.TXT"); }},
    {"the target's folder does not exist", ENOENT, "cannot create",
     [](Attempt& a) {
       WriteAll(a.folder / "a.txt", "a");
       a.paths = {a.folder / "a.txt"};
       a.targetFolder = a.folder.path() / "missing";
     }},
};

enum class Target { kNone, kEarlier, kReadOnly };

TEST(EngineFaults, FailLeaveNothingKeepTheTargetAndSayTheCause) {
  for (const Fault& fault : kFaults) {
    for (ArchiveFormat format : kAllFormats) {
      for (Target target : {Target::kNone, Target::kEarlier, Target::kReadOnly}) {
        test::TempFolder folder;
        // The files beside the target's folder, which is looked at alone.
        std::filesystem::create_directory(folder.path() / "target");
        Attempt a{folder, folder.path() / "target", std::string("attachment.") + FormatName(format), {}, {}, {}, {}, false, false};
        fault.make(a);
        if (a.skip) {
          std::printf("skipped (cannot be made here): %s\n", fault.what);
          continue;
        }
        const std::string what = std::string(fault.what) + ", " + FormatName(format) + ", target " +
                                 std::to_string(static_cast<int>(target));
        const bool canHold = std::filesystem::is_directory(a.targetFolder);
        const std::string path = (a.targetFolder / a.targetName).string();
        if (target != Target::kNone && canHold) {
          WriteAll(path, kEarlier);
          if (target == Target::kReadOnly) ::chmod(path.c_str(), 0444);
        }
        const auto entries = [&] {
          std::vector<std::string> names;
          if (std::filesystem::is_directory(a.targetFolder))
            for (const auto& e : std::filesystem::directory_iterator(a.targetFolder))
              names.push_back(e.path().filename().string());
          std::sort(names.begin(), names.end());
          return names;
        };
        const std::vector<std::string> before = entries();

        bool failed = false;
        try {
          FileList files = OpenPosixInputs(a.paths);
          for (auto& f : a.made) files.push_back(std::move(f));
          if (a.afterListing) a.afterListing();
          auto out = CreatePosixOutput(path);
          WriteArchive(format, files, a.level, *out, a.oneThread ? nullptr : test::Workers());
        } catch (const ArchiveError& e) {
          failed = true;
          EXPECT_EQ(e.error(), fault.error) << what << ": " << e.what();
          EXPECT_NE(std::string(e.what()).find(fault.says), std::string::npos) << what << ": " << e.what();
        }
        EXPECT_TRUE(failed) << what;
        if (target == Target::kNone || !canHold) {
          EXPECT_FALSE(std::filesystem::exists(path)) << what;
        } else {
          EXPECT_EQ(ReadAll(path), kEarlier) << what;
        }
        const std::vector<std::string> after = entries();
        EXPECT_EQ(after, before) << what;
      }
    }
  }
}

// A folder at the target is refused before any file is read.
TEST(EngineFaults, AFolderAtTheTargetIsRefusedAtOnce) {
  test::TempFolder folder;
  std::filesystem::create_directory(folder.path() / "attachment.zip");
  try {
    CreatePosixOutput(folder / "attachment.zip");
    ADD_FAILURE() << "a folder taken as the target";
  } catch (const ArchiveError& e) {
    EXPECT_EQ(e.error(), EISDIR) << e.what();
  }
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"attachment.zip"});
}

}  // namespace
}  // namespace ostrel
