// The message that says what a whole-site drop or pack left out.
#include "project/site_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::SkipReason;
using platform::WalkSkip;

TEST(LeftOutMessage, CountsEveryReasonAndNamesWhatTheAuthorMustMend) {
  struct Case {
    const char* shows;
    std::vector<WalkSkip> skipped;
    std::string message;
  };
  std::vector<WalkSkip> manyLinks;
  manyLinks.reserve(12);
  for (int link = 0; link < 12; ++link) manyLinks.push_back({"s/l" + std::to_string(link), SkipReason::FolderLink});
  std::string manyLinksMessage = "12 files or folders were left out:\r\n - 12 links to folders, not followed:\r\n";
  for (int link = 0; link < 10; ++link) manyLinksMessage += "    s/l" + std::to_string(link) + "\r\n";
  manyLinksMessage += "    and 2 more\r\n";

  const Case cases[] = {
      {"nothing", {}, ""},
      {"one hidden entry",
       {{"s/.git", SkipReason::Hidden}},
       "1 file or folder was left out:\r\n - 1 hidden or system file or folder, or name starting with a dot\r\n"},
      {"every reason, in the message's order whatever the walk's",
       {{"s/.git", SkipReason::Hidden},
        {"s/Thumbs.db", SkipReason::Hidden},
        {"s/long", SkipReason::TooLong},
        {"s/??.htm", SkipReason::OutsideCodePage},
        {"s/up", SkipReason::FolderLink},
        {"s/locked", SkipReason::Unreadable},
        {"s/sub/locked", SkipReason::Unreadable}},
       "7 files or folders were left out:\r\n"
       " - 2 folders that could not be read:\r\n    s/locked\r\n    s/sub/locked\r\n"
       " - 1 link to a folder, not followed:\r\n    s/up\r\n"
       " - 1 name with letters outside the system's code page:\r\n    s/??.htm\r\n"
       " - 1 path that is too long:\r\n    s/long\r\n"
       " - 2 hidden or system files or folders, or names starting with a dot\r\n"},
      {"more than ten of one reason", manyLinks, manyLinksMessage},
  };
  for (const Case& c : cases) EXPECT_EQ(project::LeftOutMessage(c.skipped), c.message) << c.shows;
}

}  // namespace
