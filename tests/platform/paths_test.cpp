#include "platform/paths.h"

#include <gtest/gtest.h>

namespace {

using platform::PathStyle;

struct PathCase {
  PathStyle style;
  const char* path;
  const char* folder;
  const char* name;
  const char* extension;
};

std::ostream& operator<<(std::ostream& out, const PathCase& c) {
  return out << (c.style == PathStyle::Windows ? "windows " : "posix ") << '"' << c.path << '"';
}

class PathParts : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathParts, SplitIntoFolderNameAndExtension) {
  const PathCase& c = GetParam();
  EXPECT_EQ(platform::FolderPart(c.path, c.style), c.folder);
  EXPECT_EQ(platform::FileNamePart(c.path, c.style), c.name);
  EXPECT_EQ(platform::ExtensionPart(c.path, c.style), c.extension);
  // The two parts always make the whole path again.
  EXPECT_EQ(platform::FolderPart(c.path, c.style) + platform::FileNamePart(c.path, c.style), c.path);
}

INSTANTIATE_TEST_SUITE_P(
    BothStyles, PathParts,
    ::testing::Values(
        PathCase{PathStyle::Windows, "C:\\Site\\pages\\Index.HTM", "C:\\Site\\pages\\", "Index.HTM", ".HTM"},
        PathCase{PathStyle::Windows, "C:a.htm", "C:", "a.htm", ".htm"},  // a drive's current folder
        PathCase{PathStyle::Windows, "C:\\x:y\\z.htm", "C:\\x:y\\", "z.htm", ".htm"},
        PathCase{PathStyle::Windows, "C:\\dir\\a:b.htm", "C:\\dir\\a:", "b.htm", ".htm"},  // the last colon counts too
        PathCase{PathStyle::Windows, "readme", "", "readme", ""}, PathCase{PathStyle::Windows, "", "", "", ""},
        PathCase{PathStyle::Windows, "C:\\Site\\", "C:\\Site\\", "", ""},
        PathCase{PathStyle::Windows, "C:\\v1.2\\readme", "C:\\v1.2\\", "readme", ""},  // a dot in the folder only
        PathCase{PathStyle::Windows, "page.htm.bak", "", "page.htm.bak", ".bak"},
        PathCase{PathStyle::Windows, "C:/Site/a.htm", "C:", "/Site/a.htm", ".htm"},  // '/' is no separator here
        PathCase{PathStyle::Windows, "\\\\server\\share\\a.", "\\\\server\\share\\", "a.", "."},
        PathCase{PathStyle::Posix, "/srv/site/Index.HTM", "/srv/site/", "Index.HTM", ".HTM"},
        PathCase{PathStyle::Posix, "/a.htm", "/", "a.htm", ".htm"},
        PathCase{PathStyle::Posix, "C:\\Site\\a.htm", "", "C:\\Site\\a.htm", ".htm"},  // backslash and colon are plain
        PathCase{PathStyle::Posix, "site/.hidden", "site/", ".hidden", ".hidden"},
        PathCase{PathStyle::Posix, "v1.2/readme", "v1.2/", "readme", ""}, PathCase{PathStyle::Posix, "", "", "", ""}));

TEST(PathSeparator, TrailingSeparatorIsAddedOnlyWhenMissing) {
  EXPECT_EQ(platform::PathSeparator(PathStyle::Windows), '\\');
  EXPECT_EQ(platform::PathSeparator(PathStyle::Posix), '/');
  EXPECT_EQ(platform::WithTrailingSeparator("C:\\Data", PathStyle::Windows), "C:\\Data\\");
  EXPECT_EQ(platform::WithTrailingSeparator("C:\\Data\\", PathStyle::Windows), "C:\\Data\\");
  EXPECT_EQ(platform::WithTrailingSeparator("", PathStyle::Windows), "\\");
  EXPECT_EQ(platform::WithTrailingSeparator("/srv/data", PathStyle::Posix), "/srv/data/");
  EXPECT_EQ(platform::WithTrailingSeparator("/", PathStyle::Posix), "/");
  EXPECT_EQ(platform::WithTrailingSeparator("C:\\Data\\", PathStyle::Posix), "C:\\Data\\/");
}

}  // namespace
