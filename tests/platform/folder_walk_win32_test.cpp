// The folder walk on Windows: hidden and system attributes, and names the ANSI code page
// cannot spell.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/folder_walk.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::SkipReason;
using ::testing::ElementsAre;

TEST(FolderWalkWin32, LeavesOutHiddenAndSystemFilesAndFoldersWithoutWalkingIntoThem) {
  TempDir dir;
  const std::pair<const char*, DWORD> folders[] = {
      {"hidden", FILE_ATTRIBUTE_HIDDEN}, {"system", FILE_ATTRIBUTE_SYSTEM}, {"plain", FILE_ATTRIBUTE_NORMAL}};
  for (const auto& [name, attributes] : folders) {
    fs::create_directory(dir.Path() / name);
    WriteFileBytes(dir.Path() / name / "page.htm", "");
    ASSERT_TRUE(SetFileAttributesA((dir / name).c_str(), attributes)) << name;
  }
  // As Explorer leaves them: a folder's settings and its picture cache, hidden and system.
  for (const char* name : {"desktop.ini", "Thumbs.db"}) {
    WriteFileBytes(dir.Path() / name, "");
    ASSERT_TRUE(SetFileAttributesA((dir / name).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) << name;
  }
  WriteFileBytes(dir.Path() / "index.htm", "");

  const platform::FolderWalk walk = platform::WalkFolder(dir.Path().string());
  for (const auto& [name, attributes] : folders) SetFileAttributesA((dir / name).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(walk.files, (std::vector<std::string>{dir / "index.htm", dir / "plain\\page.htm"}));
  EXPECT_THAT(walk.skipped, ElementsAre(platform::WalkSkip{dir / "desktop.ini", SkipReason::Hidden},
                                        platform::WalkSkip{dir / "hidden", SkipReason::Hidden},
                                        platform::WalkSkip{dir / "system", SkipReason::Hidden},
                                        platform::WalkSkip{dir / "Thumbs.db", SkipReason::Hidden}));
}

TEST(FolderWalkWin32, ReportsANameTheCodePageCannotSpell) {
  TempDir dir;
  // U+6771 U+4EAC: no Western code page has these letters.
  const HANDLE file = CreateFileW((dir.Path().wstring() + L"\\\u6771\u4eac.htm").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  if (GetACP() == CP_UTF8 || GetACP() == 932 || GetACP() == 936) GTEST_SKIP() << "this code page spells the name";
  WriteFileBytes(dir.Path() / "plain.htm", "");

  const platform::FolderWalk walk = platform::WalkFolder(dir.Path().string());
  EXPECT_EQ(walk.files, std::vector<std::string>{dir / "plain.htm"});
  EXPECT_THAT(walk.skipped, ElementsAre(platform::WalkSkip{dir / "??.htm", SkipReason::OutsideCodePage}));
}

TEST(FolderWalkWin32, ReportsAPathTooLongForTheAnsiFileCalls) {
  TempDir dir;
  // The file's path is MAX_PATH characters: one more than the ANSI calls take. The wide call
  // with the "\\?\" prefix makes it.
  const std::string name = std::string(MAX_PATH - dir.Path().string().size() - 5, 'x') + ".htm";
  const std::wstring longPath = L"\\\\?\\" + dir.Path().wstring() + L"\\" + std::wstring(name.begin(), name.end());
  const HANDLE file =
      CreateFileW(longPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  WriteFileBytes(dir.Path() / "short.htm", "");

  const platform::FolderWalk walk = platform::WalkFolder(dir.Path().string());
  EXPECT_EQ(walk.files, std::vector<std::string>{dir / "short.htm"});
  EXPECT_THAT(walk.skipped, ElementsAre(platform::WalkSkip{dir / name, SkipReason::TooLong}));
  DeleteFileW(longPath.c_str());
}

}  // namespace
