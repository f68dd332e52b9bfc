// The Windows search returns hidden and system entries too; our listing passes over them.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/errors.h"
#include "platform/file_stream.h"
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

// The longest folder in which a direct create still makes a file: the file's path is
// MAX_PATH - 1 characters. The temporary file beside it must work there too.
TEST(ReplacingFileWin32, WorksInTheLongestFolderADirectCreateTakes) {
  TempDir dir;
  const std::string name = "b.exe";
  std::string folder = dir.Path().string();
  const std::size_t folderLength = MAX_PATH - 1 - 1 - name.size();
  while (folder.size() < folderLength) {
    // Parts of up to 100 characters, none left of a single one.
    const std::size_t left = folderLength - folder.size() - 1;
    const std::size_t part = left <= 100 ? left : left - 100 >= 2 ? 100 : 50;
    folder += "\\" + std::string(part, 'f');
    // CreateDirectoryA stops short of MAX_PATH - 12; the wide function with \\?\ does not.
    const std::wstring wide = L"\\\\?\\" + std::filesystem::path(folder).wstring();
    ASSERT_TRUE(CreateDirectoryW(wide.c_str(), nullptr)) << folder;
  }
  const std::string path = folder + "\\" + name;
  ASSERT_EQ(path.size(), static_cast<std::size_t>(MAX_PATH - 1));
  platform::FileStream::Create(path).Close();  // the direct create works here

  platform::ReplacingFile file(path);
  file.Stream().WriteBuffer("book", 4);
  file.Commit();
  platform::FileStream written = platform::FileStream::OpenRead(path);
  char content[4] = {};
  written.ReadBuffer(content, 4);
  EXPECT_EQ(std::string(content, 4), "book");
  EXPECT_EQ(written.Size(), 4);
}

// A file that another program holds open (the last Leafbook, still running) is refused at
// once and left as it was.
TEST(ReplacingFileWin32, AFileInUseIsRefusedAtOnce) {
  TempDir dir;
  const std::string path = dir / "book.exe";
  WriteFileBytes(path, "running");
  HANDLE running =
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(running, INVALID_HANDLE_VALUE);
  try {
    platform::ReplacingFile file(path);
    ADD_FAILURE() << "no error";
  } catch (const platform::EFCreateError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file " + path);
  }
  CloseHandle(running);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
  EXPECT_EQ(ReadFileBytes(path), std::vector<std::uint8_t>({'r', 'u', 'n', 'n', 'i', 'n', 'g'}));
}

}  // namespace
