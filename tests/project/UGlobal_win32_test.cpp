// The store against the real Windows file system: attributes, letter case and sharing.
#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/project/store_fixture.h"

using namespace project;

namespace {

namespace fs = std::filesystem;
using ::testing::ThrowsMessage;

// Another program's handle on a file, held open for writing and letting others only read.
class WritingHandle {
 public:
  explicit WritingHandle(const std::string& path)
      : handle_(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr)) {}
  WritingHandle(const WritingHandle&) = delete;
  WritingHandle& operator=(const WritingHandle&) = delete;
  ~WritingHandle() {
    if (IsOpen()) CloseHandle(handle_);
  }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

ProjectRecord Values(const std::string& productName) {
  ProjectRecord record;
  record.Set(ProjectField::ProductName, productName);
  record.Set(ProjectField::Version, "1.0");
  record.Set(ProjectField::IntroPage, "C:\\site\\index.htm");
  record.Set(ProjectField::AboutText, "About");
  record.AppendFile({"index.htm", "C:\\site\\", "C:\\site\\index.htm"});
  return record;
}

TEST_F(StoreTest, ListProjectsPassesOverHiddenAndSystemFoldersAndDots) {
  for (const char* name : {"Hidden", "System", "Plain", "ReadOnly"}) Put(name, "navigation.dat", "");
  ASSERT_TRUE(SetFileAttributesA(Folder("Hidden").c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(SetFileAttributesA(Folder("System").c_str(), FILE_ATTRIBUTE_SYSTEM));
  ASSERT_TRUE(SetFileAttributesA(Folder("ReadOnly").c_str(), FILE_ATTRIBUTE_READONLY));
  auto listed = ListProjects(dataRoot_);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, std::vector<std::string>({"Plain", "ReadOnly"}));
  for (const char* name : {"Hidden", "System", "ReadOnly"})
    SetFileAttributesA(Folder(name).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(StoreTest, AFolderNameDifferingInLetterCaseIsFound) {
  SaveProject(Values("Widget"), "Widget", dataRoot_);
  ProjectRecord loaded;
  loaded.Set(ProjectField::ProductName, "wIDGET");
  LoadProject(loaded, "wIDGET", dataRoot_);
  EXPECT_EQ(loaded.Get(ProjectField::ProductName), "Widget") << "line 1 replaces the typed text";
  EXPECT_EQ(loaded.Get(ProjectField::Version), "1.0");
  EXPECT_EQ(loaded.Files().size(), 1u);
}

TEST_F(StoreTest, AFileHeldOpenForWritingCannotBeLoaded) {
  SaveProject(Values("Widget"), "P", dataRoot_);
  const WritingHandle other(File("P", "files.dat"));
  ASSERT_TRUE(other.IsOpen());
  ProjectRecord loaded;
  EXPECT_THAT([&] { LoadProject(loaded, "P", dataRoot_); },
              ThrowsMessage<platform::Exception>("Cannot open file " + File("P", "files.dat")));
  // The values read before the failing file stay; those of it and of later files stay empty.
  EXPECT_EQ(loaded.Get(ProjectField::Version), "1.0");
  EXPECT_TRUE(loaded.Files().empty());
  EXPECT_EQ(loaded.Get(ProjectField::IntroPage), "");
  EXPECT_EQ(loaded.Get(ProjectField::AboutText), "");
}

TEST_F(StoreTest, AFileHeldOpenByAnotherProgramIsKeptOnSave) {
  SaveProject(Values("Old"), "P", dataRoot_);
  const std::string oldFiles = Bytes("P", "files.dat");
  ProjectRecord changed = Values("New");
  changed.AppendFile({"b.htm", "C:\\site\\", "C:\\site\\b.htm"});
  {
    const WritingHandle other(File("P", "files.dat"));
    ASSERT_TRUE(other.IsOpen());
    EXPECT_THAT([&] { SaveProject(changed, "P", dataRoot_); },
                ThrowsMessage<platform::Exception>("Cannot create file " + File("P", "files.dat")));
  }
  EXPECT_EQ(Bytes("P", "project.dat"), "New\r\n1.0\r\n\r\n\r\n\r\n");
  EXPECT_EQ(Bytes("P", "files.dat"), oldFiles);
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder("P")), fs::directory_iterator()), 4)
      << "no temporary file left";
}

}  // namespace
