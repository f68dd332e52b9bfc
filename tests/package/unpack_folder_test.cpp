// Unpack folders: their names, their life, and the sweep over a planted parent folder with
// ours (stale and live) and lookalikes, on the platform's own implementation.

#include "package/unpack_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "package/temporary_folder.h"
#include "tests/support/temp_dir.h"

using namespace package;

namespace {

namespace fs = std::filesystem;

TEST(UnpackFolderName, IsThePrefixAndSixteenLowercaseHexDigits) {
  EXPECT_EQ(UnpackFolderName(0), "vellora-leafbook-0000000000000000");
  EXPECT_EQ(UnpackFolderName(0x0123456789ABCDEFull), "vellora-leafbook-0123456789abcdef");
  EXPECT_EQ(UnpackFolderName(~0ull), "vellora-leafbook-ffffffffffffffff");
  for (const std::uint64_t random : {0ull, 42ull, 0x8000000000000001ull, ~0ull})
    EXPECT_TRUE(IsUnpackFolderName(UnpackFolderName(random))) << random;
}

TEST(UnpackFolderName, LookalikesAreNotOurs) {
  for (const char* name :
       {"vellora-leafbook-0123456789ABCDEF", "vellora-leafbook-0123456789abcde", "vellora-leafbook-0123456789abcdef0",
        "vellora-leafbook-0123456789abcdeg", "Vellora-leafbook-0123456789abcdef", "vellora-leafbook-",
        "vellora-leafbook-0123456789abcdef.", "xvellora-leafbook-0123456789abcdef", "vellora-leafbook--123456789abcdef",
        ""})
    EXPECT_FALSE(IsUnpackFolderName(name)) << name;
}

TEST(UnpackMarkerText, NamesItsFolder) {
  EXPECT_EQ(UnpackMarkerText("vellora-leafbook-0000000000000000"),
            "Vellora Leafbook unpack folder vellora-leafbook-0000000000000000\n");
}

class UnpackFolderTest : public testing::Test {
 protected:
  // A folder planted by hand as one of ours: the name, a marker with `text`, and a file.
  fs::path PlantOurs(std::uint64_t random, const std::string& text = "") {
    const std::string name = UnpackFolderName(random);
    fs::path folder = dir_.Path() / name;
    fs::create_directories(folder / "book" / "pages");
    WriteFileBytes(folder / kUnpackMarkerName, text.empty() ? UnpackMarkerText(name) : text);
    WriteFileBytes(folder / "book" / "pages" / "a.htm", "<p>a</p>");
    return folder;
  }

  TempDir dir_;
  std::unique_ptr<ITemporaryFolder> parent_ = OpenTemporaryFolder(dir_.Path().string());
};

TEST_F(UnpackFolderTest, AFreshFolderHoldsItsMarkerAndGoesWithEverythingInIt) {
  std::string name;
  {
    UnpackFolder folder(*parent_);
    std::string problem;
    ASSERT_TRUE(folder.Create(problem)) << problem;
    name = folder.Name();
    EXPECT_TRUE(IsUnpackFolderName(name)) << name;
    EXPECT_EQ(FolderListing(dir_.Path()), std::vector<std::string>{name});
#ifndef _WIN32
    // (On Windows a held marker cannot be opened by the library's streams, which ask for
    // sharing that the holder does not grant; that a sweep knows the text it holds is shown
    // where the folder of a killed program is swept.)
    EXPECT_EQ(ReadFileText(dir_.Path() / name / kUnpackMarkerName), UnpackMarkerText(name));
#endif
    fs::create_directories(dir_.Path() / name / "book" / "deep");
    WriteFileBytes(dir_.Path() / name / "book" / "deep" / "a.htm", "a");

    // A sweep meanwhile finds it live.
    const SweepCounts counts = SweepUnpackFolders(*parent_);
    EXPECT_TRUE(counts.listed);
    EXPECT_EQ(counts.live, 1u);
    EXPECT_EQ(counts.removed, 0u);
    EXPECT_TRUE(fs::exists(dir_.Path() / name / "book" / "deep" / "a.htm"));

    // Two at once have two names.
    UnpackFolder second(*parent_);
    ASSERT_TRUE(second.Create(problem)) << problem;
    EXPECT_NE(second.Name(), name);
  }
  EXPECT_TRUE(fs::is_empty(dir_.Path()));
}

TEST_F(UnpackFolderTest, RemovingTwiceOrNeverCreatedIsHarmless) {
  UnpackFolder never(*parent_);
  EXPECT_TRUE(never.Remove());
  UnpackFolder folder(*parent_);
  std::string problem;
  ASSERT_TRUE(folder.Create(problem));
  EXPECT_TRUE(folder.Remove());
  EXPECT_EQ(folder.Name(), "");
  EXPECT_TRUE(folder.Remove());
  EXPECT_TRUE(fs::is_empty(dir_.Path()));
}

TEST_F(UnpackFolderTest, AParentThatIsMissingGivesAProblem) {
  const auto missing = OpenTemporaryFolder((dir_.Path() / "missing").string());
  UnpackFolder folder(*missing);
  std::string problem;
  EXPECT_FALSE(folder.Create(problem));
  EXPECT_FALSE(problem.empty());
  EXPECT_FALSE(SweepUnpackFolders(*missing).listed);
}

// Only stale folders of ours go: the lookalikes stay as they are.
TEST_F(UnpackFolderTest, TheSweepRemovesOnlyStaleFoldersOfOurs) {
  const fs::path stale = PlantOurs(1);
  const fs::path otherStale = PlantOurs(2);
  UnpackFolder live(*parent_);
  std::string problem;
  ASSERT_TRUE(live.Create(problem));

  std::vector<fs::path> kept = {
      PlantOurs(3, UnpackMarkerText(UnpackFolderName(1))),  // a marker copied from another folder
      PlantOurs(4, "something else\n"),                     // a marker of another text
  };
  const fs::path noMarker = PlantOurs(5);
  fs::remove(noMarker / kUnpackMarkerName);
  kept.push_back(noMarker);
  const fs::path markerIsAFolder = PlantOurs(6);
  fs::remove(markerIsAFolder / kUnpackMarkerName);
  fs::create_directories(markerIsAFolder / kUnpackMarkerName);
  kept.push_back(markerIsAFolder);
  for (const char* lookalike : {"vellora-leafbook-00000000000000AA", "vellora-leafbook-000000000000000",
                                "vellora-leafbook-0000000000000007.old", "other-0000000000000008"}) {
    const fs::path folder = dir_.Path() / lookalike;
    fs::create_directories(folder);
    WriteFileBytes(folder / kUnpackMarkerName, UnpackMarkerText(lookalike));
    kept.push_back(folder);
  }
  const fs::path aFile = dir_.Path() / UnpackFolderName(9);  // our name, but a file
  WriteFileBytes(aFile, UnpackMarkerText(UnpackFolderName(9)));

  const SweepCounts counts = SweepUnpackFolders(*parent_);
  EXPECT_EQ(counts.removed, 2u);
  EXPECT_EQ(counts.live, 1u);
  EXPECT_EQ(counts.failed, 0u);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_FALSE(fs::exists(otherStale));
  EXPECT_TRUE(fs::exists(dir_.Path() / live.Name() / kUnpackMarkerName));
  for (const fs::path& folder : kept) EXPECT_EQ(FolderListing(folder).empty(), false) << folder;
  EXPECT_TRUE(fs::exists(kept[0] / "book" / "pages" / "a.htm"));
  EXPECT_EQ(ReadFileText(aFile), UnpackMarkerText(UnpackFolderName(9)));
  EXPECT_EQ(FolderListing(dir_.Path()).size(), kept.size() + 2);  // the kept ones, the live one, the file
}

}  // namespace
