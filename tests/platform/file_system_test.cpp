#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/paths.h"
#include "platform/system.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The folder's path with its separator, as ListFolder expects it.
std::string FolderOf(const TempDir& dir) { return platform::WithTrailingSeparator(dir.Path().string()); }

// The names a listing gave, without "." and ".." (which only Windows returns), sorted.
std::vector<std::string> NamesOf(const std::vector<platform::FolderEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries)
    if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileSystem, ExistenceTellsFilesFromFolders) {
  TempDir dir;
  WriteFileBytes(dir / "file.txt", "x");
  fs::create_directory(dir.Path() / "folder");
  EXPECT_TRUE(platform::FolderExists(dir / "folder"));
  EXPECT_FALSE(platform::FileExists(dir / "folder"));
  EXPECT_TRUE(platform::FileExists(dir / "file.txt"));
  EXPECT_FALSE(platform::FolderExists(dir / "file.txt"));
  for (const std::string& missing :
       {dir / "missing", dir / "file.txt" + platform::PathSeparator() + "x", std::string()}) {
    EXPECT_FALSE(platform::FileExists(missing)) << missing;
    EXPECT_FALSE(platform::FolderExists(missing)) << missing;
  }
}

TEST(FileSystem, CreateFolderMakesOneLevelOnly) {
  TempDir dir;
  EXPECT_TRUE(platform::CreateFolder(dir / "one"));
  EXPECT_TRUE(fs::is_directory(dir.Path() / "one"));
  EXPECT_FALSE(platform::CreateFolder(dir / "one")) << "exists already";
  const std::string nested = dir / "two" + platform::PathSeparator() + "three";
  EXPECT_FALSE(platform::CreateFolder(nested));
  EXPECT_FALSE(fs::exists(dir.Path() / "two"));
  WriteFileBytes(dir / "file", "");
  EXPECT_FALSE(platform::CreateFolder(dir / "file" + platform::PathSeparator() + "sub")) << "parent is a file";
}

TEST(FileSystem, CreateFoldersMakesEveryMissingLevelOrNamesTheOneThatFails) {
  TempDir dir;
  const char sep = platform::PathSeparator();
  const std::string deep = dir / "a" + sep + "b" + sep + "c";
  std::string failed;
  EXPECT_TRUE(platform::CreateFolders(deep, failed));
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_TRUE(platform::CreateFolders(deep, failed)) << "exists already";
  WriteFileBytes(dir / "file", "");
  EXPECT_FALSE(platform::CreateFolders(dir / "file" + sep + "x" + sep + "y", failed));
  EXPECT_EQ(failed, dir / "file");  // a file where a folder is needed
}

// Files and folders alike move to a free name; anything at the name, even an empty folder,
// stops the move and stays as it was.
TEST(FileSystem, MoveWithoutReplacingNeverReplaces) {
  TempDir dir;
  fs::create_directories(dir.Path() / "folder" / "inner");
  WriteFileBytes(dir / "file", "file");
  EXPECT_TRUE(platform::MoveWithoutReplacing(dir / "folder", dir / "moved"));
  EXPECT_TRUE(fs::is_directory(dir.Path() / "moved" / "inner"));
  EXPECT_FALSE(fs::exists(dir.Path() / "folder"));

  fs::create_directories(dir.Path() / "empty");
  WriteFileBytes(dir / "taken", "taken");
  for (const std::string& from : {dir / "moved", dir / "file"}) {
    for (const std::string& to : {dir / "empty", dir / "taken"}) {
      EXPECT_FALSE(platform::MoveWithoutReplacing(from, to)) << from << " to " << to;
      EXPECT_TRUE(fs::exists(from));
    }
  }
  EXPECT_TRUE(fs::is_empty(dir.Path() / "empty"));
  const auto taken = ReadFileBytes(dir / "taken");
  EXPECT_EQ(std::string(taken.begin(), taken.end()), "taken");
  EXPECT_FALSE(platform::MoveWithoutReplacing(dir / "missing", dir / "elsewhere"));
}

struct PatternCase {
  const char* pattern;
  std::vector<std::string> names;
};

std::ostream& operator<<(std::ostream& out, const PatternCase& c) { return out << '"' << c.pattern << '"'; }

class ListFolderPattern : public ::testing::TestWithParam<PatternCase> {};

// The same table runs against the Windows search and our POSIX matcher, so the two agree.
TEST_P(ListFolderPattern, MatchesNamesLikeTheWindowsSearch) {
  TempDir dir;
  for (const char* name : {"a.dat", "B.DAT", "readme", "x.txt", "ab.txt"}) WriteFileBytes(dir / name, "");
  fs::create_directory(dir.Path() / "Default");
  EXPECT_EQ(NamesOf(platform::ListFolder(FolderOf(dir), GetParam().pattern)), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, ListFolderPattern,
    ::testing::Values(PatternCase{"*.*", {"B.DAT", "Default", "a.dat", "ab.txt", "readme", "x.txt"}},
                      PatternCase{"*", {"B.DAT", "Default", "a.dat", "ab.txt", "readme", "x.txt"}},
                      PatternCase{"*.dat", {"B.DAT", "a.dat"}}, PatternCase{"A*", {"a.dat", "ab.txt"}},
                      PatternCase{"?.txt", {"x.txt"}}, PatternCase{"a*.*", {"a.dat", "ab.txt"}},
                      PatternCase{"DEFAULT", {"Default"}}, PatternCase{"none*", {}}));

TEST(FileSystem, ListingMarksFoldersAndKeepsTheirNames) {
  TempDir dir;
  fs::create_directory(dir.Path() / "Product One");
  WriteFileBytes(dir / "file.bin", "x");
  for (const auto& entry : platform::ListFolder(FolderOf(dir), "*.*")) {
    if (entry.name == "." || entry.name == "..") {
      EXPECT_TRUE(entry.IsFolder());
      continue;
    }
    EXPECT_EQ(entry.IsFolder(), entry.name == "Product One") << entry.name;
  }
  EXPECT_EQ(NamesOf(platform::ListFolder(FolderOf(dir), "*.*")), std::vector<std::string>({"Product One", "file.bin"}));
}

TEST(FileSystem, ListingAMissingFolderOrAFileIsEmpty) {
  TempDir dir;
  WriteFileBytes(dir / "file", "");
  EXPECT_TRUE(platform::ListFolder(platform::WithTrailingSeparator(dir / "missing"), "*.*").empty());
  EXPECT_TRUE(platform::ListFolder(platform::WithTrailingSeparator(dir / "file"), "*.*").empty());
}

TEST(ProgramPath, NamesThisTestProgram) {
  const std::string path = platform::ProgramPath();
  EXPECT_TRUE(platform::FileExists(path)) << path;
  EXPECT_TRUE(platform::FileNamePart(path).starts_with("platform_test")) << path;
  EXPECT_EQ(fs::path(path), fs::absolute(path));
}

}  // namespace
