#include "platform/file_stream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/errors.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::FileStream;
using platform::ReplacingFile;
namespace fs = std::filesystem;
using ::testing::ThrowsMessage;

TEST(FileStream, WritesAndReadsBack) {
  TempDir dir;
  {
    FileStream out = FileStream::Create(dir / "a.bin");
    out.WriteBuffer("hello world", 11);
  }
  FileStream in = FileStream::OpenRead(dir / "a.bin");
  EXPECT_EQ(in.Size(), 11);
  char buffer[16] = {};
  in.ReadBuffer(buffer, 5);
  EXPECT_EQ(std::string(buffer, 5), "hello");
  EXPECT_EQ(in.Read(buffer, 16), 6);
  EXPECT_EQ(in.Read(buffer, 16), 0);
  EXPECT_THROW(in.ReadBuffer(buffer, 1), platform::EReadError);
}

TEST(FileStream, FailuresCarryTheFrameworkMessages) {
  TempDir dir;
  const std::string missing = dir / "missing.txt";
  const std::string inMissingFolder = dir / "no-such-folder/out.txt";
  EXPECT_THAT([&] { FileStream::OpenRead(missing); },
              ThrowsMessage<platform::EFOpenError>("Cannot open file " + missing));
  EXPECT_THAT([&] { FileStream::OpenRead(dir.Path().string()); },
              ThrowsMessage<platform::EFOpenError>("Cannot open file " + dir.Path().string()));
  EXPECT_THAT([&] { FileStream::Create(inMissingFolder); },
              ThrowsMessage<platform::EFCreateError>("Cannot create file " + inMissingFolder));
}

TEST(FileStream, AFullDiskIsAWriteErrorNeverIgnored) {
  TempDir dir;
  FileStream out = FileStream::Create(dir / "a.bin");
  platform::testing::SetWriteFault(4);
  EXPECT_THAT([&] { out.WriteBuffer("0123456789", 10); }, ThrowsMessage<platform::EWriteError>("Stream write error"));
  platform::testing::SetWriteFault(-1);
  out.Close();
  EXPECT_EQ(ToText(ReadFileBytes(dir / "a.bin")), "0123");  // cut short where the disk filled
}

TEST(FileStream, SeekMovesTheReadPosition) {
  TempDir dir;
  WriteFileBytes(dir / "a.bin", "0123456789");
  FileStream in = FileStream::OpenRead(dir / "a.bin");
  char buffer[4] = {};
  in.Seek(6);
  in.ReadBuffer(buffer, 4);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  in.Seek(2);
  in.ReadBuffer(buffer, 3);
  EXPECT_EQ(std::string(buffer, 3), "234");
  in.Seek(10);
  EXPECT_EQ(in.Read(buffer, 4), 0);
  EXPECT_THAT([&] { in.Seek(-1); }, ThrowsMessage<platform::EReadError>("Stream read error"));
}

TEST(FileStream, AFailingDiskIsAReadError) {
  TempDir dir;
  WriteFileBytes(dir / "a.bin", "0123456789");
  FileStream in = FileStream::OpenRead(dir / "a.bin");
  char buffer[10] = {};
  platform::testing::SetReadFault(4);
  EXPECT_THAT([&] { in.ReadBuffer(buffer, 10); }, ThrowsMessage<platform::EReadError>("Stream read error"));
  platform::testing::SetReadFault(-1);
  EXPECT_EQ(std::string(buffer, 4), "0123");
}

TEST(ReplacingFile, CommitReplacesTheOldFile) {
  TempDir dir;
  WriteFileBytes(dir / "out.txt", "old content");
  {
    ReplacingFile file(dir / "out.txt");
    file.Stream().WriteBuffer("new", 3);
    EXPECT_EQ(ToText(ReadFileBytes(dir / "out.txt")), "old content");
    file.Commit();
  }
  EXPECT_EQ(ToText(ReadFileBytes(dir / "out.txt")), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(ReplacingFile, FailureKeepsTheOldFileAndLeavesNoTemporaryFile) {
  TempDir dir;
  WriteFileBytes(dir / "out.txt", "old content");
  {
    ReplacingFile file(dir / "out.txt");
    platform::testing::SetWriteFault(2);
    EXPECT_THROW(file.Stream().WriteBuffer("new content", 11), platform::EWriteError);
    platform::testing::SetWriteFault(-1);
  }
  EXPECT_EQ(ToText(ReadFileBytes(dir / "out.txt")), "old content");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

// A file that may not be replaced is refused as soon as the ReplacingFile is made, before the
// caller has done any work, and stays as it was. Read-only is refused on POSIX too, where a
// move over the file would ignore it.
TEST(ReplacingFile, AReadOnlyFileOrAFolderIsRefusedAtOnceAndLeftAsItWas) {
  TempDir dir;
  const std::string readOnly = dir / "readonly.txt";
  WriteFileBytes(readOnly, "kept");
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directory(dir / "folder.txt");
  for (const std::string& path : {readOnly, dir / "folder.txt"}) {
    EXPECT_THAT([&] { ReplacingFile file(path); },
                ThrowsMessage<platform::EFCreateError>("Cannot create file " + path));
  }
  EXPECT_EQ(ToText(ReadFileBytes(readOnly)), "kept");
  EXPECT_EQ(fs::status(readOnly).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);  // no temporary file
  fs::permissions(readOnly, fs::perms::owner_write, fs::perm_options::add);
}

// Where no new file can be made beside it (a folder that takes no new files), an existing file
// is written in place, as a direct create writes it; a file not there yet cannot be made.
TEST(ReplacingFile, WithoutATemporaryFileAnExistingFileIsWrittenInPlace) {
  TempDir dir;
  WriteFileBytes(dir / "out.txt", "old content");
  platform::testing::SetTemporaryFileFault(true);
  {
    ReplacingFile file(dir / "out.txt");
    file.Stream().WriteBuffer("new", 3);
    file.Commit();
  }
  const std::string fresh = dir / "fresh.txt";
  EXPECT_THAT([&] { ReplacingFile file(fresh); },
              ThrowsMessage<platform::EFCreateError>("Cannot create file " + fresh));
  platform::testing::SetTemporaryFileFault(false);
  EXPECT_EQ(ToText(ReadFileBytes(dir / "out.txt")), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

// Whatever name a direct create takes, a ReplacingFile takes too: its temporary name is no
// longer for a longer final name.
TEST(ReplacingFile, WorksForEveryNameADirectCreateTakes) {
  TempDir dir;
  for (const std::size_t length : {1, 100, 200, 240, 255}) {
    const std::string path = dir / std::string(length, 'n');
    try {
      FileStream::Create(path);
    } catch (const platform::EFCreateError&) {
      continue;  // longer than this system takes
    }
    ReplacingFile file(path);
    file.Stream().WriteBuffer("long", 4);
    file.Commit();
    EXPECT_EQ(ToText(ReadFileBytes(path)), "long") << length;
    fs::remove(path);
  }
}

// Keeping what has the final name: a file that appeared while the new one was written stays,
// the new one goes, and a free name is taken as usual.
TEST(ReplacingFile, CommitThatKeepsAnExistingFileFailsAndLeavesItAlone) {
  TempDir dir;
  {
    ReplacingFile file(dir / "out.txt");
    file.Stream().WriteBuffer("new", 3);
    WriteFileBytes(dir / "out.txt", "appeared meanwhile");
    EXPECT_THAT([&] { file.Commit(ReplacingFile::Existing::Keep); },
                ThrowsMessage<platform::EFCreateError>("Cannot create file " + (dir / "out.txt")));
  }
  EXPECT_EQ(ToText(ReadFileBytes(dir / "out.txt")), "appeared meanwhile");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
  {
    ReplacingFile file(dir / "free.txt");
    file.Stream().WriteBuffer("new", 3);
    file.Commit(ReplacingFile::Existing::Keep);
  }
  EXPECT_EQ(ToText(ReadFileBytes(dir / "free.txt")), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

TEST(ReplacingFile, MissingFolderIsCannotCreateTheFinalPath) {
  TempDir dir;
  const std::string target = dir / "missing/out.txt";
  EXPECT_THAT([&] { ReplacingFile file(target); },
              ThrowsMessage<platform::EFCreateError>("Cannot create file " + target));
}

}  // namespace
