#include "package/entry_paths.h"

#include <gtest/gtest.h>

using namespace package;

namespace {

using Parts = std::vector<std::string>;

struct Case {
  const char* name;  // what the case shows
  std::string path;
  Parts parts;  // empty: refused
};

class SanitizeEntryPathCase : public testing::TestWithParam<Case> {};

TEST_P(SanitizeEntryPathCase, GivesSafeParts) {
  const EntryTarget target = SanitizeEntryPath(GetParam().path);
  EXPECT_EQ(target.parts, GetParam().parts);
  EXPECT_EQ(target.refusal.empty(), !GetParam().parts.empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, SanitizeEntryPathCase,
                         testing::Values(
                             // Roots of every kind are dropped, whatever the separator.
                             Case{"DriveRootDropped", "C:\\Book\\pages\\route.htm", {"Book", "pages", "route.htm"}},
                             Case{"ForwardSlashesSeparateToo", "c:/Book/a.htm", {"Book", "a.htm"}},
                             Case{"ServerAndShareDropped", "\\\\server\\share\\Book\\a.htm", {"Book", "a.htm"}},
                             Case{"LongPathPrefixDropped", "\\\\?\\C:\\Book\\a.htm", {"Book", "a.htm"}},
                             Case{"LongUncPrefixDropped", "\\\\?\\UNC\\server\\share\\Book\\a.htm", {"Book", "a.htm"}},
                             Case{"DeviceNamespaceDroppedAndDeviceNameGuarded", "\\\\.\\COM1", {"_COM1"}},
                             Case{"PosixRootDropped", "/etc/passwd", {"etc", "passwd"}},
                             Case{"EmptyServerNameTakesTheShareWithIt", "\\\\\\Book\\a.htm", {"a.htm"}},
                             // Dots: "." goes, ".." climbs within the path and is refused above its start.
                             Case{"DotAndDotDotResolvedInside", "C:\\Book\\.\\x\\..\\a.htm", {"Book", "a.htm"}},
                             Case{"ClimbingAboveTheStartRefused", "C:\\Book\\..\\..\\Windows\\evil.dll", {}},
                             Case{"LeadingDotDotRefused", "..\\a.htm", {}}, Case{"RootAloneRefused", "C:\\", {}},
                             Case{"EmptyRefused", "", {}},
                             // Device names, with or without an extension, in any case, digits superscript too.
                             Case{"DeviceNameWithExtensionGuarded", "C:\\Book\\CON.txt", {"Book", "_CON.txt"}},
                             Case{"LowerCaseDeviceNameGuarded", "nul", {"_nul"}},
                             Case{"MixedCaseNumberedDeviceGuarded", "Lpt9.log", {"_Lpt9.log"}},
                             Case{"TwoDigitPortIsNoDevice", "COM10", {"COM10"}},
                             Case{"SuperscriptOneIsADeviceDigit", "lpt\xB9.htm", {"_lpt\xB9.htm"}},
                             Case{"SuperscriptTwoIsADeviceDigit", "COM\xB2", {"_COM\xB2"}},
                             Case{"OtherBytesAfterComAreNoDevice", "COM\xB4", {"COM\xB4"}},
                             Case{"LongerNameStartingWithADeviceIsKept", "CONSOLE.txt", {"CONSOLE.txt"}},
                             // Characters that Windows names cannot hold become underscores.
                             Case{"ReservedCharactersReplaced", "a\\b:stream|x?.htm", {"a", "b_stream_x_.htm"}},
                             Case{"ControlCharactersReplaced", std::string("tab\there\x01.htm"), {"tab_here_.htm"}},
                             Case{"TrailingDotsAndBlanksReplaced", "dots...\\name. ", {"dots___", "name__"}},
                             Case{"NameOfDotsOnlyReplaced", "...", {"___"}}),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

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
