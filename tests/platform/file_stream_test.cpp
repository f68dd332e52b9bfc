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
