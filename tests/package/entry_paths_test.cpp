#include "package/entry_paths.h"

#include <gtest/gtest.h>

using namespace package;

namespace {

using Parts = std::vector<std::string>;

struct Case {
  std::string path;
  Parts parts;  // empty: refused
};

class SanitizeEntryPathCase : public testing::TestWithParam<Case> {};

TEST_P(SanitizeEntryPathCase, GivesSafeParts) {
  const EntryTarget target = SanitizeEntryPath(GetParam().path);
  EXPECT_EQ(target.parts, GetParam().parts);
  EXPECT_EQ(target.refusal.empty(), !GetParam().parts.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SanitizeEntryPathCase,
    testing::Values(Case{"C:\\Book\\pages\\route.htm", {"Book", "pages", "route.htm"}},
                    Case{"c:/Book/a.htm", {"Book", "a.htm"}}, Case{"\\\\server\\share\\Book\\a.htm", {"Book", "a.htm"}},
                    Case{"\\\\?\\C:\\Book\\a.htm", {"Book", "a.htm"}},
                    Case{"\\\\?\\UNC\\server\\share\\Book\\a.htm", {"Book", "a.htm"}}, Case{"\\\\.\\COM1", {"_COM1"}},
                    Case{"/etc/passwd", {"etc", "passwd"}},
                    Case{"\\\\\\Book\\a.htm", {"a.htm"}},  // empty server name: the share part goes too
                    Case{"C:\\Book\\.\\x\\..\\a.htm", {"Book", "a.htm"}},
                    Case{"C:\\Book\\..\\..\\Windows\\evil.dll", {}}, Case{"..\\a.htm", {}}, Case{"C:\\", {}},
                    Case{"", {}}, Case{"C:\\Book\\CON.txt", {"Book", "_CON.txt"}}, Case{"nul", {"_nul"}},
                    Case{"Lpt9.log", {"_Lpt9.log"}}, Case{"COM10", {"COM10"}}, Case{"lpt\xB9.htm", {"_lpt\xB9.htm"}},
                    Case{"COM\xB2", {"_COM\xB2"}}, Case{"COM\xB4", {"COM\xB4"}}, Case{"CONSOLE.txt", {"CONSOLE.txt"}},
                    Case{"a\\b:stream|x?.htm", {"a", "b_stream_x_.htm"}},
                    Case{std::string("tab\there\x01.htm"), {"tab_here_.htm"}},
                    Case{"dots...\\name. ", {"dots___", "name__"}}, Case{"...", {"___"}}),
    [](const testing::TestParamInfo<Case>& param) { return "case" + std::to_string(param.index); });

TEST(MapEntryPaths, DropsTheFoldersAllEntriesShare) {
  const auto targets = MapEntryPaths({"C:\\Book\\index.htm", "c:\\book\\pages\\route.htm", "C:\\BOOK\\pages\\a\\b.bmp",
                                      "C:\\Book\\..\\..\\x", "C:\\Book\\style.css"});
  ASSERT_EQ(targets.size(), 5u);
  EXPECT_EQ(targets[0].parts, (Parts{"index.htm"}));
  EXPECT_EQ(targets[1].parts, (Parts{"pages", "route.htm"}));
  EXPECT_EQ(targets[2].parts, (Parts{"pages", "a", "b.bmp"}));
  EXPECT_FALSE(targets[3].refusal.empty());  // refused entries do not shorten the common folder
  EXPECT_EQ(targets[4].parts, (Parts{"style.css"}));
}

TEST(MapEntryPaths, ASingleEntryKeepsItsFileName) {
  EXPECT_EQ(MapEntryPaths({"C:\\a\\b\\c.htm"})[0].parts, (Parts{"c.htm"}));
  EXPECT_EQ(MapEntryPaths({"C:\\a\\x.htm", "D:\\b\\y.htm"})[1].parts, (Parts{"b", "y.htm"}));
}

}  // namespace
