// leafbook search: the results as printed, the marks, the limit, the exit codes.

#include <gtest/gtest.h>

#include <string>

#include "cli/commands.h"
#include "tests/cli/tool_run.h"
#include "tests/support/leafbook_bytes.h"
#include "tests/support/temp_dir.h"

using namespace cli;

namespace {

class SearchCommandTest : public testing::Test {
 protected:
  std::string WriteBook(const std::vector<std::pair<std::string, std::string>>& entries) {
    const Bytes bytes = CraftLeafbook(entries);
    std::string path = dir_ / "guide.exe";
    WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
    return path;
  }
  std::string Guide() {
    return WriteBook({{"C:\\Book\\index.htm", "<title>Harbour Walk</title><p>Start at the pier.</p>"},
                      {"C:\\Book\\pages\\pier.htm", "<h1>The Pier</h1><p>Boats at the pier.</p>"},
                      {"C:\\Book\\pages\\ctrl\x1b[2J.htm", "<title>Bell\x1b[2J</title><p>A pier bell.</p>"}});
  }

  TempDir dir_;
};

// Control characters are no part of a page's text, nor of an entry's name (made safe). The
// page whose title holds the query first, then the shorter of two pages with one match.
TEST_F(SearchCommandTest, PrintsOneBlockPerResultWithTheMatchesBracketed) {
  const ToolRun run = Leafbook({"search", Guide(), "PIER"});
  EXPECT_EQ(run.code, kExitSuccess) << run.err;
  EXPECT_EQ(run.out,
            "1. The Pier\n   pages/pier.htm\n   The [Pier] Boats at the [pier].\n"
            "\n2. Bell[2J\n   pages/ctrl_[2J.htm\n   A [pier] bell.\n"
            "\n3. Harbour Walk\n   index.htm\n   Start at the [pier].\n");
}

TEST_F(SearchCommandTest, ExplainsEachResultsScore) {
  const ToolRun run = Leafbook({"search", "--explain", "--limit", "1", Guide(), "pier"});
  EXPECT_EQ(run.code, kExitSuccess) << run.err;
  EXPECT_NE(run.out.find("   the title holds every term; score "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("     \"pier\": title 1, text 2, weight "), std::string::npos) << run.out;
}

TEST_F(SearchCommandTest, MarksInBoldOnATerminal) {
  std::ostringstream out, err;
  Console console{out, err, false, true};
  EXPECT_EQ(RunLeafbook({"search", Guide(), "boats"}, console), kExitSuccess) << err.str();
  EXPECT_NE(out.str().find("The Pier \x1b[1mBoats\x1b[0m at the pier."), std::string::npos) << out.str();
}

TEST_F(SearchCommandTest, LimitsTheResultsAndPrintsFiguresOnRequest) {
  const ToolRun run = Leafbook({"search", "--limit", "1", "--stats", Guide(), "pier"});
  EXPECT_EQ(run.code, kExitSuccess) << run.err;
  EXPECT_EQ(run.out.find("2. "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("3 pages found, the first 1 shown."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Searched 3 pages ("), std::string::npos) << run.out;
}

TEST_F(SearchCommandTest, ExitsOneWhenNothingIsFoundAndTwoOnWrongUsage) {
  const std::string book = Guide();
  const ToolRun none = Leafbook({"search", book, "pier", "lighthouse"});
  EXPECT_EQ(none.code, kExitFailure);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(Leafbook({"search", book}).code, kExitUsage);
  EXPECT_EQ(Leafbook({"search"}).code, kExitUsage);
  EXPECT_EQ(Leafbook({"search", book, "\"\""}).code, kExitUsage);
  EXPECT_EQ(Leafbook({"search", "--limit", "0", book, "pier"}).code, kExitUsage);
  EXPECT_EQ(Leafbook({"search", "--limit", "x", book, "pier"}).code, kExitUsage);
  EXPECT_EQ(Leafbook({"search", "--help"}).code, kExitSuccess);
  EXPECT_EQ(Leafbook({"search", dir_ / "absent.exe", "pier"}).code, kExitFailure);
}

TEST_F(SearchCommandTest, NamesADamagedEntryAndSearchesTheRest) {
  Bytes bytes = CraftLeafbook({{"C:\\Book\\a.htm", "pier one"}, {"C:\\Book\\b.htm", "pier two"}});
  const PayloadPlace payload = PayloadOf(bytes, 0);
  package::StoreInt32(&bytes[payload.offset + payload.length - 4], 3001);
  const std::string book = dir_ / "damaged.exe";
  WriteFileBytes(book, std::string(bytes.begin(), bytes.end()));
  const ToolRun run = Leafbook({"search", book, "pier"});
  EXPECT_EQ(run.code, kExitSuccess) << run.err;
  EXPECT_NE(run.err.find("leafbook: a.htm is damaged and was not searched ("), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "1. b.htm\n   b.htm\n   [pier] two\n");
}

}  // namespace
