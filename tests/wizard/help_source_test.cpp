// The Help button's choice between the WinHelp file, the author's guide and a message.
#include "wizard/help_source.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/paths.h"
#include "tests/support/temp_dir.h"

using namespace wizard;

namespace {

TEST(HelpSource, ChoosesTheWinHelpFileOverTheGuideOverNothing) {
  struct Case {
    const char* what;
    bool winHelpFile, guide;
    HelpKind expected;
  };
  const Case cases[] = {
      {"both", true, true, HelpKind::WinHelpFile},
      {"only the WinHelp file", true, false, HelpKind::WinHelpFile},
      {"only the guide", false, true, HelpKind::Guide},
      {"neither", false, false, HelpKind::Missing},
  };
  for (const Case& c : cases) {
    const TempDir dir;
    const std::string folder = dir.Path().string() + platform::PathSeparator();
    if (c.winHelpFile) WriteFileBytes(dir / kWinHelpFileName, "?_");
    if (c.guide) WriteFileBytes(dir / kGuideFileName, "<html></html>");
    const HelpChoice choice = ChooseHelp(folder);
    EXPECT_EQ(choice.kind, c.expected) << c.what;
    const std::string expectedPath = c.expected == HelpKind::WinHelpFile ? dir / kWinHelpFileName
                                     : c.expected == HelpKind::Guide     ? dir / kGuideFileName
                                                                         : "";
    EXPECT_EQ(choice.path, expectedPath) << c.what;
  }
}

TEST(HelpSource, FoldersOfTheFilesNamesCountAsMissing) {
  const TempDir dir;
  std::filesystem::create_directory(dir.Path() / kWinHelpFileName);
  std::filesystem::create_directory(dir.Path() / kGuideFileName);
  EXPECT_EQ(ChooseHelp(dir.Path().string() + platform::PathSeparator()), (HelpChoice{HelpKind::Missing, ""}));
}

TEST(HelpSource, AMissingFolderHasNoHelp) {
  const TempDir dir;
  EXPECT_EQ(ChooseHelp(dir / "Help" + platform::PathSeparator()).kind, HelpKind::Missing);
}

TEST(HelpSource, TheMessageNamesTheFolderAndBothFiles) {
  const std::string folder = std::string("C:") + platform::PathSeparator() + "Vellora" + platform::PathSeparator() +
                             "Help" + platform::PathSeparator();
  EXPECT_EQ(MissingHelpMessage(folder), "No help was found: the folder \"" + folder +
                                            "\" holds neither the author's guide \"Guide.html\" nor the help file "
                                            "\"Draftory.hlp\".\r\n\r\nUnpack the whole release again, with its Help "
                                            "folder, beside the wizard.");
}

}  // namespace
