// The folder walk on the real file system: its order, recursion, what it leaves out and why.
#include "platform/folder_walk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/paths.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::SkipReason;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes each file (forward slashes), making its folders.
void MakeSite(const TempDir& dir, const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    const fs::path path = dir.Path() / fs::path(file).make_preferred();
    fs::create_directories(path.parent_path());
    WriteFileBytes(path, file);
  }
}

// The path of `relative` (forward slashes) below `dir`, in the platform's spelling.
std::string Below(const TempDir& dir, const std::string& relative) {
  return (dir.Path() / fs::path(relative).make_preferred()).string();
}

// The walk's files as paths below `dir`, with forward slashes.
std::vector<std::string> RelativeFiles(const TempDir& dir, const platform::FolderWalk& walk) {
  const std::string top = platform::WithTrailingSeparator(dir.Path().string());
  std::vector<std::string> files;
  for (std::string file : walk.files) {
    EXPECT_TRUE(file.starts_with(top)) << file;
    file.erase(0, top.size());
    for (char& character : file) character = character == '\\' ? '/' : character;
    files.push_back(file);
  }
  return files;
}

TEST(FolderWalk, TakesAFoldersFilesFirstThenItsSubFoldersEachInCaseInsensitiveOrder) {
  TempDir dir;
  // "_x" sorts before "About" once A to Z are folded ('_' is 0x5F, 'a' 0x61), after it by bytes;
  // "Pics" comes between "docs" and "Zoo" only without case.
  MakeSite(dir, {"index.htm", "About.htm", "b.css", "_x.htm", "Zoo/z.htm", "docs/d.htm", "Pics/z.png", "Pics/A.png",
                 "Pics/small/s.png", "with blank/page one.htm", "empty-below/nothing/.keep"});
  const platform::FolderWalk walk = platform::WalkFolder(dir.Path().string());
  EXPECT_THAT(RelativeFiles(dir, walk),
              ElementsAre("_x.htm", "About.htm", "b.css", "index.htm", "docs/d.htm", "Pics/A.png", "Pics/z.png",
                          "Pics/small/s.png", "with blank/page one.htm", "Zoo/z.htm"));
}

TEST(FolderWalk, GivesTheSamePathsWithOrWithoutASeparatorAtTheFoldersEnd) {
  TempDir dir;
  MakeSite(dir, {"a.htm", "sub/b.htm"});
  EXPECT_EQ(platform::WalkFolder(dir.Path().string()).files,
            platform::WalkFolder(platform::WithTrailingSeparator(dir.Path().string())).files);
}

TEST(FolderWalk, LeavesOutDotNamesWithoutWalkingIntoThem) {
  TempDir dir;
  MakeSite(dir, {"index.htm", ".htaccess", ".git/config", ".git/objects/ab", "pics/.DS_Store", "pics/a.png"});
  const platform::FolderWalk walk = platform::WalkFolder(dir.Path().string());
  EXPECT_THAT(RelativeFiles(dir, walk), ElementsAre("index.htm", "pics/a.png"));
  EXPECT_THAT(walk.skipped, ElementsAre(platform::WalkSkip{dir / ".git", SkipReason::Hidden},
                                        platform::WalkSkip{dir / ".htaccess", SkipReason::Hidden},
                                        platform::WalkSkip{Below(dir, "pics/.DS_Store"), SkipReason::Hidden}));
}

TEST(FolderWalk, NeverFollowsALinkToAFolderSoALinkToAParentCannotLoop) {
  TempDir dir;
  MakeSite(dir, {"site/index.htm", "site/pics/a.png", "elsewhere/b.htm"});
  std::error_code failed;
  fs::create_directory_symlink(dir.Path(), dir.Path() / "site" / "pics" / "up", failed);
  if (!failed) fs::create_directory_symlink(dir.Path() / "elsewhere", dir.Path() / "site" / "more", failed);
  if (failed) GTEST_SKIP() << "this system makes no links to folders here: " << failed.message();

  const platform::FolderWalk walk = platform::WalkFolder(dir / "site");
  EXPECT_EQ(walk.files, (std::vector<std::string>{Below(dir, "site/index.htm"), Below(dir, "site/pics/a.png")}));
  EXPECT_THAT(walk.skipped, ElementsAre(platform::WalkSkip{Below(dir, "site/more"), SkipReason::FolderLink},
                                        platform::WalkSkip{Below(dir, "site/pics/up"), SkipReason::FolderLink}));
}

// A sub-folder that cannot be read is named, and the walk goes on with the others. (The
// system's own refusal is shown in the POSIX tests; here the listing of one folder fails.)
TEST(FolderWalk, NamesAnUnreadableSubFolderAndWalksTheOthers) {
  TempDir dir;
  MakeSite(dir, {"a/1.htm", "b/2.htm", "b/deeper/3.htm", "c/4.htm"});
  const std::string refused = platform::WithTrailingSeparator(dir / "b");
  const platform::FolderWalk walk = platform::WalkFolder(dir.Path().string(), [&](const std::string& folder) {
    return folder == refused ? std::nullopt : platform::ReadWalkEntries(folder);
  });
  EXPECT_THAT(RelativeFiles(dir, walk), ElementsAre("a/1.htm", "c/4.htm"));
  EXPECT_THAT(walk.skipped, ElementsAre(platform::WalkSkip{dir / "b", SkipReason::Unreadable}));
}

TEST(FolderWalk, ReportsAMissingFolderAsUnreadable) {
  TempDir dir;
  const platform::FolderWalk walk = platform::WalkFolder(dir / "missing");
  EXPECT_THAT(walk.files, IsEmpty());
  EXPECT_THAT(walk.skipped, ElementsAre(platform::WalkSkip{dir / "missing", SkipReason::Unreadable}));
}

}  // namespace
