// The Windows search returns hidden and system entries too; our listing passes over them.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/file_system.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(FileSystemWin32, ListingPassesOverHiddenAndSystemEntries) {
  TempDir dir;
  const std::pair<const char*, DWORD> entries[] = {{"hidden", FILE_ATTRIBUTE_HIDDEN},
                                                   {"system", FILE_ATTRIBUTE_SYSTEM},
                                                   {"both", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
                                                   {"plain", FILE_ATTRIBUTE_NORMAL},
                                                   {"readonly", FILE_ATTRIBUTE_READONLY}};
  for (const auto& [name, attributes] : entries) {
    std::filesystem::create_directory(dir.Path() / name);
    ASSERT_TRUE(SetFileAttributesA((dir / name).c_str(), attributes)) << name;
  }
  WriteFileBytes(dir / "hidden.txt", "");
  ASSERT_TRUE(SetFileAttributesA((dir / "hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));

  std::vector<std::string> names;
  for (const auto& entry : platform::ListFolder(dir.Path().string() + "\\", "*.*")) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  // Windows returns "." and ".." for every folder but a drive's root; they are not hidden.
  EXPECT_EQ(names, std::vector<std::string>({".", "..", "plain", "readonly"}));

  for (const auto& [name, attributes] : entries) SetFileAttributesA((dir / name).c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
