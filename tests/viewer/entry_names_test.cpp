#include "viewer/entry_names.h"

#include <gtest/gtest.h>

#include "viewer/windows_text.h"

namespace viewer {
namespace {

const std::vector<std::string> kPaths = {
    "C:\\Book\\index.htm",          "C:\\Book\\pages\\Route.htm",     "C:\\Book\\images\\BANNER.BMP",
    "C:\\Book\\pages\\Caf\xE9.htm", "C:\\Book\\pages\\\xC9T\xC9.htm", "C:\\Book\\pages\\con.htm",
};

TEST(EntryNamesTest, NamesAreThePathsBelowTheCommonFolder) {
  const EntryNames names(kPaths);
  ASSERT_EQ(names.Count(), kPaths.size());
  EXPECT_EQ(names.Name(0), "index.htm");
  EXPECT_EQ(names.Name(1), "pages/Route.htm");
  EXPECT_EQ(names.Name(2), "images/BANNER.BMP");
  EXPECT_EQ(names.Name(5), "pages/_con.htm");  // made safe as extraction makes it
}

TEST(EntryNamesTest, FindsNamesAsWindowsComparesFileNames) {
  const EntryNames names(kPaths);
  const struct {
    const char* asked;
    std::size_t expected;
  } cases[] = {
      {"index.htm", 0},
      {"INDEX.HTM", 0},
      {"pages/route.htm", 1},
      {"pages\\ROUTE.htm", 1},
      {"images/banner.bmp", 2},
      {"pages/caf\xE9.htm", 3},      // Windows-1252 bytes, as in the entry path
      {"pages/CAF\xC9.htm", 3},      // accented capital folded
      {"pages/caf\xC3\xA9.htm", 3},  // the same name sent as UTF-8
      {"pages/\xC3\xA9t\xC3\xA9.htm", 4},
      {"pages/_con.htm", 5},
      {"route.htm", kNoEntry},
      {"pages/con.htm", kNoEntry},
      {"", kNoEntry},
      {"pages/caf\xC3.htm", kNoEntry},  // neither the bytes nor UTF-8
      {"../index.htm", kNoEntry},
  };
  for (const auto& c : cases) EXPECT_EQ(names.Find(c.asked), c.expected) << c.asked;
}

TEST(EntryNamesTest, FindsStoredPathsAsWindowsComparesPaths) {
  const EntryNames names(kPaths);
  EXPECT_EQ(names.FindPath("C:\\Book\\index.htm"), 0u);
  EXPECT_EQ(names.FindPath("c:/book/INDEX.HTM"), 0u);
  EXPECT_EQ(names.FindPath("C:\\BOOK\\PAGES\\CAF\xC9.HTM"), 3u);
  EXPECT_EQ(names.FindPath("index.htm"), kNoEntry);
  EXPECT_EQ(names.FindPath("C:\\Book\\index.htm "), kNoEntry);
  EXPECT_EQ(names.FindPath(""), kNoEntry);
}

TEST(EntryNamesTest, RefusedPathsHaveNoNameAndAreNeverFound) {
  const EntryNames names({"C:\\Book\\index.htm", "..\\..\\evil.htm", "C:\\Book\\a.htm"});
  EXPECT_EQ(names.Name(1), "");
  EXPECT_EQ(names.FindPath("..\\..\\evil.htm"), kNoEntry);
  EXPECT_EQ(names.Find("evil.htm"), kNoEntry);
  EXPECT_EQ(names.Find("a.htm"), 2u);
}

TEST(EntryNamesTest, TheFirstOfTwoEntriesWithOneNameWins) {
  const EntryNames names({"C:\\Book\\a.htm", "C:\\Book\\A.HTM"});
  EXPECT_EQ(names.Find("a.htm"), 0u);
  EXPECT_EQ(names.FindPath("C:\\Book\\A.HTM"), 0u);
}

TEST(WindowsTextTest, FoldsTheWesternLettersAndNothingElse) {
  EXPECT_EQ(FoldWindowsCase('Q'), 'q');
  EXPECT_EQ(FoldWindowsCase('\xC0'), '\xE0');
  EXPECT_EQ(FoldWindowsCase('\xDE'), '\xFE');
  EXPECT_EQ(FoldWindowsCase('\xD7'), '\xD7');  // the multiplication sign has no lower case
  EXPECT_EQ(FoldWindowsCase('\x8A'), '\x9A');
  EXPECT_EQ(FoldWindowsCase('\x9F'), '\xFF');
  EXPECT_EQ(FoldWindowsCase('\xDF'), '\xDF');
  EXPECT_EQ(FoldWindowsCase('['), '[');
}

TEST(WindowsTextTest, ConvertsUtf8ToWindows1252WhereItCan) {
  std::string latin;
  EXPECT_TRUE(Utf8ToWindows1252("a\xC3\xA9\xE2\x82\xAC\xC5\x92", latin));
  EXPECT_EQ(latin, "a\xE9\x80\x8C");
  for (const char* bad : {"\xE9", "\xC3", "\xC0\x80", "\xE0\x80\x80", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xC2\x81"}) {
    EXPECT_FALSE(Utf8ToWindows1252(bad, latin)) << bad;
  }
}

TEST(WindowsTextTest, MakesEveryLineBreakCrLf) {
  EXPECT_EQ(WithCrLf("a\r\nb\nc\rd\r\n\r\ne"), "a\r\nb\r\nc\r\nd\r\n\r\ne");
  EXPECT_EQ(WithCrLf("\n\r"), "\r\n\r\n");
  EXPECT_EQ(WithCrLf(""), "");
}

TEST(WindowsTextTest, EscapesHtml) {
  EXPECT_EQ(HtmlEscape("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
}

}  // namespace
}  // namespace viewer
