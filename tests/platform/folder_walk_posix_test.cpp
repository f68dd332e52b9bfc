// The folder walk on POSIX: a folder the system refuses to list, links to files, and entries
// that are no files.
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/folder_walk.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::SkipReason;
using ::testing::ElementsAre;

// While it lives, file access is checked as the user "nobody" when the test runs as root
// (root reads every folder whatever its mode); otherwise nothing changes. Only the file
// system identity changes, and only for this thread, so the test can take it back.
class FileAccessAsNobody {
 public:
  FileAccessAsNobody() : wasRoot_(::geteuid() == 0) {
    if (wasRoot_) ::setfsuid(65534);
  }
  ~FileAccessAsNobody() {
    if (wasRoot_) ::setfsuid(0);
  }
  FileAccessAsNobody(const FileAccessAsNobody&) = delete;
  FileAccessAsNobody& operator=(const FileAccessAsNobody&) = delete;

 private:
  bool wasRoot_;
};

TEST(FolderWalkPosix, NamesASubFolderTheSystemRefusesToListAndWalksTheOthers) {
  TempDir dir;
  for (const char* folder : {"a", "locked", "z"}) fs::create_directory(dir.Path() / folder);
  WriteFileBytes(dir.Path() / "a" / "1.htm", "");
  WriteFileBytes(dir.Path() / "locked" / "2.htm", "");
  WriteFileBytes(dir.Path() / "z" / "3.htm", "");
  fs::permissions(dir.Path(), fs::perms::all);
  fs::permissions(dir.Path() / "locked", fs::perms::none);

  platform::FolderWalk walk;
  {
    const FileAccessAsNobody nobody;
    walk = platform::WalkFolder(dir.Path().string());
  }
  fs::permissions(dir.Path() / "locked", fs::perms::owner_all);
  EXPECT_EQ(walk.files, (std::vector<std::string>{dir / "a/1.htm", dir / "z/3.htm"}));
  EXPECT_THAT(walk.skipped, ElementsAre(platform::WalkSkip{dir / "locked", SkipReason::Unreadable}));
}

TEST(FolderWalkPosix, TakesALinkToAFileAndPassesOverWhatIsNoFile) {
  TempDir dir;
  fs::create_directory(dir.Path() / "site");
  WriteFileBytes(dir.Path() / "shared.css", "");
  fs::create_symlink(dir.Path() / "shared.css", dir.Path() / "site" / "style.css");
  fs::create_symlink(dir.Path() / "gone.htm", dir.Path() / "site" / "dangling.htm");
  ASSERT_EQ(::mkfifo((dir / "site/pipe").c_str(), 0600), 0);

  const platform::FolderWalk walk = platform::WalkFolder(dir / "site");
  EXPECT_EQ(walk.files, std::vector<std::string>{dir / "site/style.css"});
  EXPECT_TRUE(walk.skipped.empty());
}

}  // namespace
