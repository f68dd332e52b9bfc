// Unpack folders on POSIX: links are never followed, and a folder whose program was killed is
// stale while one whose program runs is live.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "package/temporary_folder.h"
#include "package/unpack_folder.h"
#include "tests/support/temp_dir.h"

using namespace package;

namespace {

namespace fs = std::filesystem;

class UnpackFolderPosixTest : public testing::Test {
 protected:
  fs::path Parent() const { return dir_.Path() / "tmp"; }
  fs::path Canary() const { return dir_.Path() / "canary"; }

  void SetUp() override {
    fs::create_directories(Parent());
    fs::create_directories(Canary());
    WriteFileBytes(Canary() / "precious.htm", "precious");
    parent_ = OpenTemporaryFolder(Parent().string());
  }

  TempDir dir_;
  std::unique_ptr<ITemporaryFolder> parent_;
};

TEST_F(UnpackFolderPosixTest, TheSweepNeverFollowsALink) {
  // Our name on a link to a folder that looks like ours in every other way.
  const std::string linkedName = UnpackFolderName(1);
  const fs::path linkedTarget = Canary() / "target";
  fs::create_directories(linkedTarget);
  WriteFileBytes(linkedTarget / kUnpackMarkerName, UnpackMarkerText(linkedName));
  fs::create_directory_symlink(linkedTarget, Parent() / linkedName);

  // Ours, but the marker is a link to a good marker elsewhere.
  const std::string markerLinkName = UnpackFolderName(2);
  fs::create_directories(Parent() / markerLinkName);
  WriteFileBytes(Canary() / "marker", UnpackMarkerText(markerLinkName));
  fs::create_symlink(Canary() / "marker", Parent() / markerLinkName / kUnpackMarkerName);

  // Stale and ours, with links inside that lead out of it.
  const std::string staleName = UnpackFolderName(3);
  const fs::path stale = Parent() / staleName;
  fs::create_directories(stale / "book");
  WriteFileBytes(stale / kUnpackMarkerName, UnpackMarkerText(staleName));
  fs::create_directory_symlink(Canary(), stale / "book" / "folder-link");
  fs::create_symlink(Canary() / "precious.htm", stale / "book" / "file-link.htm");

  const SweepCounts counts = SweepUnpackFolders(*parent_);
  EXPECT_EQ(counts.removed, 1u);
  EXPECT_FALSE(fs::exists(fs::symlink_status(stale)));
  EXPECT_TRUE(fs::is_symlink(Parent() / linkedName));
  EXPECT_TRUE(fs::exists(linkedTarget / kUnpackMarkerName));
  EXPECT_TRUE(fs::is_symlink(Parent() / markerLinkName / kUnpackMarkerName));
  const auto precious = ReadFileBytes(Canary() / "precious.htm");
  EXPECT_EQ(std::string(precious.begin(), precious.end()), "precious");
  EXPECT_TRUE(fs::exists(Canary() / "marker"));
}

// A child process makes a folder and waits; while it lives its folder is live, once it is
// killed the folder is stale and the next sweep removes it.
TEST_F(UnpackFolderPosixTest, AFolderOfAKilledProgramIsStale) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    UnpackFolder folder(*parent_);
    std::string problem;
    const char made = folder.Create(problem) ? 'y' : 'n';
    if (made == 'y') WriteFileBytes(Parent() / folder.Name() / "page.htm", "<p>page</p>");
    if (::write(ready[1], &made, 1) != 1) ::_exit(1);
    for (;;) ::pause();  // until killed: nothing is cleaned up
  }
  ::close(ready[1]);
  char made = 'n';
  EXPECT_EQ(::read(ready[0], &made, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(made, 'y');

  SweepCounts counts = SweepUnpackFolders(*parent_);
  EXPECT_EQ(counts.live, 1u);
  EXPECT_EQ(counts.removed, 0u);
  EXPECT_FALSE(fs::is_empty(Parent()));

  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_FALSE(fs::is_empty(Parent()));  // left behind
  counts = SweepUnpackFolders(*parent_);
  EXPECT_EQ(counts.removed, 1u);
  EXPECT_EQ(counts.live, 0u);
  EXPECT_TRUE(fs::is_empty(Parent()));
}

// A folder that cannot be emptied keeps its marker, no longer held, for a later sweep.
TEST_F(UnpackFolderPosixTest, AFolderThatCannotBeEmptiedStaysMarkedForTheNextSweep) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser";
  std::string name;
  {
    UnpackFolder folder(*parent_);
    std::string problem;
    ASSERT_TRUE(folder.Create(problem));
    name = folder.Name();
    fs::create_directories(Parent() / name / "locked");
    WriteFileBytes(Parent() / name / "locked" / "a.htm", "a");
    fs::permissions(Parent() / name / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(folder.Remove());
  }
  EXPECT_TRUE(fs::exists(Parent() / name / kUnpackMarkerName));
  fs::permissions(Parent() / name / "locked", fs::perms::owner_all);
  const SweepCounts counts = SweepUnpackFolders(*parent_);
  EXPECT_EQ(counts.removed, 1u);
  EXPECT_TRUE(fs::is_empty(Parent()));
}

}  // namespace
