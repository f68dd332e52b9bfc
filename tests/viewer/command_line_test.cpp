#include "viewer/command_line.h"

#include <gtest/gtest.h>

namespace viewer {
namespace {

TEST(CommandLineTest, RoutesEachFormToItsMode) {
  const struct {
    std::vector<std::string> arguments;
    Launch::Mode mode;
    const char* folder;
    const char* problem;
  } cases[] = {
      {{}, Launch::Mode::View, "", ""},
      {{"/extract", "C:\\Out Dir"}, Launch::Mode::Extract, "C:\\Out Dir", ""},
      {{"-EXTRACT", "out"}, Launch::Mode::Extract, "out", ""},
      {{"/?"}, Launch::Mode::Usage, "", ""},
      {{"-help"}, Launch::Mode::Usage, "", ""},
      {{"/extract"}, Launch::Mode::Usage, "", "/extract needs the folder to unpack into."},
      {{"/extract", ""}, Launch::Mode::Usage, "", "/extract needs the folder to unpack into."},
      {{"/extract", "a", "b"}, Launch::Mode::Usage, "", "Unexpected argument: b"},
      {{"/?", "x"}, Launch::Mode::Usage, "", "Unexpected argument: x"},
      {{"/view"}, Launch::Mode::Usage, "", "Unknown argument: /view"},
      {{"book.htm"}, Launch::Mode::Usage, "", "Unknown argument: book.htm"},
  };
  for (const auto& c : cases) {
    const Launch launch = ParseCommandLine(c.arguments);
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(launch.mode, c.mode) << shown;
    EXPECT_EQ(launch.folder, c.folder) << shown;
    EXPECT_EQ(launch.problem, c.problem) << shown;
  }
}

}  // namespace
}  // namespace viewer
