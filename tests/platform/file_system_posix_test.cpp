// POSIX has no hidden attribute: a name that starts with a dot counts as hidden.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_system.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(FileSystemPosix, ListingPassesOverDotNames) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() / ".hidden folder");
  WriteFileBytes(dir / ".hidden", "");
  WriteFileBytes(dir / "shown", "");
  const auto entries = platform::ListFolder(dir.Path().string() + "/", "*.*");
  ASSERT_EQ(entries.size(), 1u) << "'.', '..' and dot names are hidden";
  EXPECT_EQ(entries[0].name, "shown");
}

TEST(FileSystemPosix, ListingFollowsALinkToAFolder) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path() / "real");
  std::filesystem::create_directory_symlink(dir.Path() / "real", dir.Path() / "link");
  for (const auto& entry : platform::ListFolder(dir.Path().string() + "/", "*"))
    EXPECT_TRUE(entry.IsFolder()) << entry.name;
}

}  // namespace
