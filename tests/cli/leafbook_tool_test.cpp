// The leafbook tool, run as its main function runs it, with captured output.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "cli/commands.h"
#include "cli/usage.h"
#include "compression/SECompress.h"
#include "package/leafbook_format.h"
#include "package/signed_stub.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "platform/visible_text.h"
#include "tests/cli/tool_run.h"
#include "tests/support/leafbook_bytes.h"
#include "tests/support/signed_pe.h"
#include "tests/support/temp_dir.h"

using namespace package;
using namespace cli;

namespace {

namespace fs = std::filesystem;

// The lines of a line file as the store writes them.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// A data root with a stub and a small site, and the product "Guide" listing the site.
class LeafbookToolTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_ / "root";
    site_ = dir_ / "site";
    fs::create_directories(root_);
    fs::create_directories(fs::path(site_) / "pages");
    WriteFileBytes(At(root_, "extractor.sys"), "STUB-BYTES");
    files_ = {At(site_, "index.htm"), At(At(site_, "pages"), "a.htm"), At(site_, "logo.bmp")};
    WriteFileBytes(files_[0], "<html><a href=\"pages/a.htm\">a</a></html>");
    WriteFileBytes(files_[1], std::string(5000, 'x') + "<p>page a</p>");
    WriteFileBytes(files_[2], std::string("BM") + std::string(3000, '\x7f'));
    WriteProduct("Guide", Lines({"Guide", "1.0", "https://example.org/", "", ""}),
                 Lines({files_[0], files_[1], files_[2], At(site_, "gone.htm")}),
                 Lines({files_[0], files_[0], "", files_[2]}), "About the guide");
  }

  static std::string At(const std::string& folder, const std::string& name) {
    return platform::WithTrailingSeparator(folder) + name;
  }

  void WriteProduct(const std::string& name, const std::string& project, const std::string& files,
                    const std::string& navigation, const std::string& about) {
    const std::string folder = At(root_, name);
    fs::create_directories(folder);
    WriteFileBytes(At(folder, "project.dat"), project);
    WriteFileBytes(At(folder, "files.dat"), files);
    WriteFileBytes(At(folder, "navigation.dat"), navigation);
    WriteFileBytes(At(folder, "about.dat"), about);
  }

  TempDir dir_;
  std::string root_, site_;
  std::vector<std::string> files_;
};

TEST_F(LeafbookToolTest, BuildVerifyListAndExtractTheSample) {
  const ToolRun build = Leafbook({"build", "--root", root_, "Guide"});
  ASSERT_EQ(build.code, kExitSuccess) << build.err;
  const std::string output = At(root_, "Guide.exe");  // no output file in the product: the data root's NAME.exe
  ASSERT_TRUE(fs::exists(output));
  EXPECT_NE(build.out.find("3 files"), std::string::npos) << build.out;  // gone.htm is left out

  const ToolRun verify = Leafbook({"verify", output});
  EXPECT_EQ(verify.code, kExitSuccess) << verify.err;

  const ToolRun list = Leafbook({"list", "--long", output});
  ASSERT_EQ(list.code, kExitSuccess) << list.err;
  for (const std::string& expected :
       {std::string("Guide"), std::string("1.0"), std::string("About the guide"), files_[1]})
    EXPECT_NE(list.out.find(expected), std::string::npos) << expected;

  const std::string target = dir_ / "out";
  const ToolRun extract = Leafbook({"extract", output, "--to", target});
  ASSERT_EQ(extract.code, kExitSuccess) << extract.err;
  EXPECT_EQ(ReadFileBytes(fs::path(target) / "index.htm"), ReadFileBytes(files_[0]));
  EXPECT_EQ(ReadFileBytes(fs::path(target) / "pages" / "a.htm"), ReadFileBytes(files_[1]));
  EXPECT_EQ(ReadFileBytes(fs::path(target) / "logo.bmp"), ReadFileBytes(files_[2]));
}

TEST_F(LeafbookToolTest, EveryNumberOfJobsBuildsTheSameLeafbook) {
  const std::string one = dir_ / "one.exe";
  const std::string four = dir_ / "four.exe";
  ASSERT_EQ(Leafbook({"build", "--root", root_, "--jobs", "1", "--output", one, "Guide"}).code, kExitSuccess);
  ASSERT_EQ(Leafbook({"build", "--root", root_, "--jobs=4", "--output", four, "Guide"}).code, kExitSuccess);
  EXPECT_EQ(ReadFileBytes(one), ReadFileBytes(four));
}

TEST_F(LeafbookToolTest, OutputAndStubCanBeReplaced) {
  WriteFileBytes(dir_ / "other.sys", "OTHER-STUB");
  const std::string output = dir_ / "custom.exe";
  const ToolRun build = Leafbook({"build", "--root", root_, "--output", output, "--stub", dir_ / "other.sys", "Guide"});
  ASSERT_EQ(build.code, kExitSuccess) << build.err;
  EXPECT_EQ(ToText(ReadFileBytes(output)).substr(0, 10), "OTHER-STUB");
  EXPECT_FALSE(fs::exists(At(root_, "Guide.exe")));
}

// Whatever value is missing, a line naming what is missing in this product, where such values
// come from, and the files passed over for their line count; nothing written.
TEST_F(LeafbookToolTest, AProductWithAMissingValueFailsNamingIt) {
  WriteProduct("NoAbout", Lines({"NoAbout", "1.0", "", "", ""}), Lines({files_[0]}), Lines({"", files_[0], "", ""}),
               "");
  WriteProduct("NoHome", Lines({"NoHome", "1.0", "", "", ""}), Lines({files_[0]}), Lines({"", "", "", ""}), "x");
  WriteProduct("Short", Lines({"Short", "1.0", "", ""}), Lines({files_[0]}), Lines({"", files_[0], "", ""}), "x");
  WriteProduct("Broken", Lines({"Broken", "1.0", "", "", "", "extra"}), "", Lines({"", files_[0], ""}), "x");
  const std::string fromFolder =
      "leafbook: a product's values come from its folder: enter them in the wizard, which saves them when it closes\n";
  const std::string ignored =
      "leafbook: " + At(At(root_, "Broken"), "project.dat") + " was ignored: it has 6 lines, not 5\n" +
      "leafbook: " + At(At(root_, "Broken"), "navigation.dat") + " was ignored: it has 3 lines, not 4\n";
  const struct {
    std::string name;
    std::string message;
  } cases[] = {
      {"NoAbout", "leafbook: missing: About text\n" + fromFolder},
      {"NoHome", "leafbook: missing: Home page\n" + fromFolder},
      {"Short", "leafbook: missing: Product version\n" + fromFolder +
                    "leafbook: " + At(At(root_, "Short"), "project.dat") + " was ignored: it has 4 lines, not 5\n"},
      {"Broken", "leafbook: missing: Product version, Some files, Home page\n" + fromFolder + ignored},
      {"NoSuchProduct", "leafbook: missing: Product version, Some files, Home page, About text\n" + fromFolder},
  };
  for (const auto& test : cases) {
    const ToolRun build = Leafbook({"build", "--root", root_, test.name});
    EXPECT_EQ(build.code, kExitFailure) << test.name;
    EXPECT_EQ(build.err, test.message) << test.name;
    EXPECT_FALSE(fs::exists(At(root_, test.name + ".exe"))) << test.name;
  }
}

// A listed file that is gone is named and left out; the build goes on with the rest.
TEST_F(LeafbookToolTest, BuildNamesTheMissingFilesAndBuildsTheRest) {
  const std::string gone = At(site_, "gone.htm");
  WriteProduct("Half", Lines({"Half", "1.0", "", "", ""}), Lines({gone, files_[0]}), Lines({"", files_[0], "", ""}),
               "x");
  const ToolRun build = Leafbook({"build", "--root", root_, "Half"});
  ASSERT_EQ(build.code, kExitSuccess) << build.err;
  // Then the progress, one line per file packed.
  EXPECT_EQ(
      build.err.rfind(
          "leafbook: These files of the list no longer exist and are left out of the Leafbook:\n  " + gone + "\n", 0),
      0u)
      << build.err;
  EXPECT_NE(build.out.find(": 1 files,"), std::string::npos) << build.out;
  EXPECT_EQ(Leafbook({"verify", At(root_, "Half.exe")}).code, kExitSuccess);
}

// With no listed file left nothing is built: no Leafbook appears, and one already at the
// output stays byte for byte as it was.
TEST_F(LeafbookToolTest, BuildWithNoListedFileLeftBuildsNothingAndFails) {
  const std::string gone1 = At(site_, "gone1.htm"), gone2 = At(site_, "gone2.htm");
  WriteProduct("Empty", Lines({"Empty", "1.0", "", "", ""}), Lines({gone1, gone2}), Lines({"", gone1, "", ""}), "x");
  const std::string expectedErr =
      "leafbook: None of the files of the list exists any more, so no Leafbook was built:\n  " + gone1 + "\n  " +
      gone2 + "\n";

  const ToolRun fresh = Leafbook({"build", "--root", root_, "Empty"});
  EXPECT_EQ(fresh.code, kExitFailure);
  EXPECT_EQ(fresh.err, expectedErr);
  EXPECT_EQ(fresh.out, "");
  EXPECT_FALSE(fs::exists(At(root_, "Empty.exe")));

  WriteFileBytes(At(root_, "Empty.exe"), "AN EARLIER LEAFBOOK");
  const ToolRun again = Leafbook({"build", "--root", root_, "Empty"});
  EXPECT_EQ(again.code, kExitFailure);
  EXPECT_EQ(again.err, expectedErr);
  EXPECT_EQ(ReadFileText(At(root_, "Empty.exe")), "AN EARLIER LEAFBOOK");
}

// A name that cannot be a product folder is refused before anything is loaded or written.
TEST_F(LeafbookToolTest, BuildRefusesANameThatCannotBeAFolderName) {
  const struct {
    std::string name;
    std::string reason;
  } cases[] = {
      {"Guide?", "it holds the character \"?\", and a folder name cannot hold any of \\ / : * ? \" < > |"},
      {"Guide.", "it ends in a dot"},
      {"Guide ", "it ends in a blank"},
      {"nul.txt", "\"nul\" is a device name of Windows"},
      {"a\x07", "it holds the control character 0x07"},
  };
  for (const auto& test : cases) {
    const ToolRun build = Leafbook({"build", "--root", root_, test.name});
    EXPECT_EQ(build.code, kExitFailure) << test.reason;
    EXPECT_EQ(build.err, "leafbook: The product name cannot be used as a folder name: " + test.reason + ".\n");
    EXPECT_EQ(FolderListing(root_), (std::vector<std::string>{"Guide", "extractor.sys"})) << test.reason;
  }
}

TEST_F(LeafbookToolTest, FailuresOfTheWorkAndOfUsageHaveTheirExitCodes) {
  fs::remove(At(root_, "extractor.sys"));
  const ToolRun noStub = Leafbook({"build", "--root", root_, "Guide"});
  EXPECT_EQ(noStub.code, kExitFailure);
  EXPECT_EQ(noStub.err, "leafbook: These files of the list no longer exist and are left out of the Leafbook:\n  " +
                            At(site_, "gone.htm") + "\nleafbook: Cannot open file " + At(root_, "extractor.sys") +
                            "\n");

  for (const auto& args : std::vector<std::vector<std::string>>{{},
                                                                {"frobnicate"},
                                                                {"build"},
                                                                {"build", "a", "b"},
                                                                {"list"},
                                                                {"extract", "x.exe"},
                                                                {"build", "--bogus", "x"},
                                                                {"build", "--jobs", "0", "Guide"},
                                                                {"build", "--jobs", "2x", "Guide"}}) {
    EXPECT_EQ(Leafbook(args).code, kExitUsage) << (args.empty() ? "(none)" : args[0]);
  }
  const ToolRun none = Leafbook({});
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err.rfind("leafbook: missing command\n", 0), 0u) << none.err;
  EXPECT_EQ(Leafbook({"--version"}).code, kExitSuccess);
  for (const std::string command : {"build", "list", "verify", "extract"}) {
    const ToolRun help = Leafbook({command, "--help"});
    EXPECT_EQ(help.code, kExitSuccess);
    EXPECT_NE(help.out.find("Usage: leafbook " + command), std::string::npos);
  }
}

// Windows users ask with "/?", others with "-h": both show the help, of the tool and of each
// command; after "--" they are names like any other.
TEST_F(LeafbookToolTest, EveryFormOfHelpShowsTheHelp) {
  for (const std::string help : {"--help", "-h", "/?"}) {
    const ToolRun tool = Leafbook({help});
    EXPECT_EQ(tool.code, kExitSuccess) << help;
    EXPECT_EQ(tool.out, cli::ToolUsage()) << help;
    for (const std::string command : {"build", "list", "verify", "extract", "view"}) {
      const ToolRun run = Leafbook({command, help});
      EXPECT_EQ(run.code, kExitSuccess) << command << " " << help;
      EXPECT_EQ(run.out.rfind("Usage: leafbook " + command, 0), 0u) << command << " " << help << ": " << run.out;
    }
  }
  EXPECT_NE(cli::ToolUsage().find("--help, -h, /?"), std::string::npos);
  const ToolRun named = Leafbook({"verify", "--", "-h"});
  EXPECT_EQ(named.code, kExitFailure);
  EXPECT_EQ(named.err, "leafbook: Cannot open file -h\n");
}

// On a terminal the bar is one line of at most 79 columns, however long the file names, and a
// build that fails after it was drawn puts its message on a line of its own.
TEST_F(LeafbookToolTest, TheProgressBarKeepsToOneLine) {
  const std::string longName = At(site_, std::string(120, 'n') + ".htm");
  WriteFileBytes(longName, "<p>long</p>");
  WriteProduct("Long", Lines({"Long", "1.0", "https://example.org/", "", ""}), Lines({files_[0], longName}),
               Lines({files_[0], files_[0], "", ""}), "About");
  for (const bool diskFills : {false, true}) {
    // The stub and the header fit, the first entry does not.
    if (diskFills) platform::testing::SetWriteFault(13600);
    const ToolRun build = Leafbook({"build", "--root", root_, "--output", dir_ / "long.exe", "Long"}, true);
    platform::testing::SetWriteFault(-1);
    std::size_t bars = 0, longest = 0, start = 0;
    for (std::size_t at = 0; at <= build.err.size(); ++at) {
      if (at == build.err.size() || build.err[at] == '\r' || build.err[at] == '\n') {
        if (build.err.compare(start, 1, "[") == 0) {  // a bar
          ++bars;
          longest = std::max(longest, at - start);
        }
        start = at + 1;
      }
    }
    EXPECT_LE(longest, 79u) << build.err;
    if (diskFills) {
      EXPECT_EQ(build.code, kExitFailure);
      EXPECT_NE(build.err.find("\nleafbook: Stream write error"), std::string::npos) << build.err;
    } else {
      EXPECT_GT(bars, 0u) << "no bar was drawn: " << build.err;
      EXPECT_EQ(build.code, kExitSuccess) << build.err;
      EXPECT_EQ(build.err.back(), '\n');
    }
  }
}

void WriteBytes(const std::string& path, const Bytes& bytes) { WriteFileBytes(path, ToText(bytes)); }

// Every way an entry path might try to leave the extraction folder: nothing lands outside it,
// the refused entries are named, and the others are still written.
TEST_F(LeafbookToolTest, ExtractKeepsEveryEntryInsideTheFolder) {
  const std::string target = dir_ / "target";
  const std::string canary = dir_ / "canary";
  fs::create_directories(canary);
  const std::string book = dir_ / "crafted.exe";
  WriteBytes(book, CraftLeafbook({{"C:\\Book\\index.htm", "index"},
                                  {"C:\\Book\\..\\..\\..\\canary\\dotdot.htm", "escape"},
                                  {"..\\canary\\relative.htm", "escape"},
                                  {"\\\\?\\C:\\Book\\long.htm", "long"},
                                  {"\\\\server\\share\\Book\\unc.htm", "unc"},
                                  {canary + "/absolute.htm", "absolute"},
                                  {"C:\\Book\\CON", "device"},
                                  {"C:\\Book\\sub\\deep.htm", "deep"},
                                  {"C:\\", "no name"}}));
  const ToolRun extract = Leafbook({"extract", book, "--to", target});
  EXPECT_EQ(extract.code, kExitFailure);
  EXPECT_NE(extract.err.find("entry 1 (C:\\Book\\..\\..\\..\\canary\\dotdot.htm)"), std::string::npos) << extract.err;
  EXPECT_NE(extract.err.find("entry 2 "), std::string::npos);
  EXPECT_NE(extract.err.find("entry 8 "), std::string::npos);
  EXPECT_TRUE(fs::is_empty(canary));

  std::vector<std::string> written;
  for (const auto& item : fs::recursive_directory_iterator(target))
    if (item.is_regular_file()) written.push_back(fs::relative(item.path(), target).generic_string());
  std::sort(written.begin(), written.end());
  const std::string canaryRelative = fs::path(canary).relative_path().generic_string();
  EXPECT_EQ(written, (std::vector<std::string>{"Book/_CON", "Book/index.htm", "Book/long.htm", "Book/sub/deep.htm",
                                               "Book/unc.htm", canaryRelative + "/absolute.htm"}));
}

// Entry paths are outside input: their control bytes reach the terminal as \xNN.
TEST_F(LeafbookToolTest, ControlBytesInALeafbookArePrintedVisibly) {
  const std::string book = dir_ / "crafted.exe";
  WriteBytes(book, CraftLeafbook({{"C:\\Book\\clear\x1b[2J.htm", "a"}, {"..\\up\rhere.htm", "b"}}));
  const ToolRun list = Leafbook({"list", book});
  EXPECT_EQ(list.code, kExitSuccess) << list.err;
  EXPECT_NE(list.out.find("C:\\Book\\clear\\x1B[2J.htm"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("..\\up\\x0Dhere.htm"), std::string::npos) << list.out;
  const ToolRun extract = Leafbook({"extract", book, "--to", dir_ / "target"});
  EXPECT_EQ(extract.code, kExitFailure);
  EXPECT_NE(extract.err.find("..\\up\\x0Dhere.htm"), std::string::npos) << extract.err;
  for (const std::string* text : {&list.out, &list.err, &extract.out, &extract.err}) {
    EXPECT_EQ(text->find_first_of("\x1b\r"), std::string::npos) << *text;
  }
}

// One huge path among many entries: the listing grows with the file, not with its square
// (every row padded to the longest path would print the path's length once per entry). The
// cut path keeps its end; --long shows it whole, as do the other commands' messages.
TEST_F(LeafbookToolTest, ListOutputStaysProportionalToTheLeafbook) {
  const std::string longPath = "C:\\" + std::string(20000, 'p') + "\\end-of-the-long-path.htm";
  std::vector<std::pair<std::string, std::string>> entries = {{longPath, "long"}};
  for (int i = 0; i < 300; ++i) entries.emplace_back("C:\\Book\\" + std::to_string(i) + ".htm", "x");
  const std::string book = dir_ / "crafted.exe";
  const Bytes bytes = CraftLeafbook(entries);
  WriteBytes(book, bytes);

  const ToolRun list = Leafbook({"list", book});
  ASSERT_EQ(list.code, kExitSuccess) << list.err;
  EXPECT_LT(list.out.size(), 2 * bytes.size());
  EXPECT_EQ(list.out.find(longPath), std::string::npos);
  const std::size_t cut = list.out.find("\n  ...ppp");
  ASSERT_NE(cut, std::string::npos);
  const std::string cutRow = list.out.substr(cut + 1, list.out.find('\n', cut + 1) - cut - 1);
  EXPECT_NE(cutRow.find("p\\end-of-the-long-path.htm "), std::string::npos) << cutRow;
  EXPECT_NE(list.out.find("C:\\Book\\299.htm"), std::string::npos);

  const ToolRun whole = Leafbook({"list", "--long", book});
  ASSERT_EQ(whole.code, kExitSuccess) << whole.err;
  EXPECT_LT(whole.out.size(), 2 * bytes.size());
  EXPECT_NE(whole.out.find(longPath + "\n"), std::string::npos);
}

// Text from a Leafbook reaches the terminal as UTF-8: valid UTF-8 as it is, anything else read
// as Windows-1252, every control escaped (C1 also when UTF-8 encodes it), and the table's
// columns lined up by what the terminal shows.
TEST_F(LeafbookToolTest, LeafbookTextReachesTheTerminalAsUtf8WithEveryControlEscaped) {
  const std::string book = dir_ / "crafted.exe";
  WriteBytes(book, CraftLeafbook({{"C:\\Book\\caf\xE9.htm", "ansi"},
                                  {"C:\\Book\\\xC3\xA9t\xC3\xA9.htm", "utf-8"},
                                  {"C:\\Book\\\xE6\x97\xA5\xE6\x9C\xAC.htm", "wide"},
                                  {"C:\\Book\\csi\xC2\x9B"
                                   "31m.htm",
                                   "utf-8 C1"},
                                  {"C:\\Book\\c1\x81\xE9.htm", "undefined in 1252"},
                                  {"C:\\Book\\plain.htm", "ascii"}}));
  const ToolRun list = Leafbook({"list", book});
  ASSERT_EQ(list.code, kExitSuccess) << list.err;
  EXPECT_TRUE(platform::IsValidUtf8(list.out)) << list.out;
  for (const std::string shown :
       {"C:\\Book\\caf\xC3\xA9.htm", "C:\\Book\\\xC3\xA9t\xC3\xA9.htm", "C:\\Book\\\xE6\x97\xA5\xE6\x9C\xAC.htm",
        "C:\\Book\\csi\\xC2\\x9B31m.htm", "C:\\Book\\c1\\x81\xC3\xA9.htm"}) {
    EXPECT_NE(list.out.find(shown), std::string::npos) << shown << " in\n" << list.out;
  }
  EXPECT_EQ(list.out.find("\xC2\x9B"), std::string::npos);  // the raw C1 control never

  // Every row of the table, the heading and the total included, ends in the same column.
  std::vector<std::size_t> widths;
  std::istringstream lines(list.out.substr(list.out.find("  Path")));
  for (std::string line; std::getline(lines, line);) widths.push_back(platform::DisplayWidth(line));
  ASSERT_EQ(widths.size(), 8u);
  EXPECT_EQ(std::count(widths.begin(), widths.end(), widths.front()), 8) << list.out;

  const ToolRun extract = Leafbook({"extract", book, "--to", dir_ / "target"});
  EXPECT_EQ(extract.code, kExitSuccess) << extract.err;
  EXPECT_TRUE(platform::IsValidUtf8(extract.out)) << extract.out;
  EXPECT_NE(extract.out.find("csi\\xC2\\x9B31m.htm"), std::string::npos) << extract.out;
}

TEST_F(LeafbookToolTest, ExtractReplacesExistingFilesOnlyWhenForced) {
  const std::string target = dir_ / "target";
  const std::string book = dir_ / "crafted.exe";
  WriteBytes(book, CraftLeafbook({{"C:\\Book\\a.htm", "new a"}, {"C:\\Book\\b.htm", "new b"}}));
  fs::create_directories(target);
  WriteFileBytes(fs::path(target) / "a.htm", "old a");

  const ToolRun kept = Leafbook({"extract", book, "--to", target});
  EXPECT_EQ(kept.code, kExitFailure);
  EXPECT_NE(kept.err.find("exists"), std::string::npos);
  EXPECT_EQ(ToText(ReadFileBytes(fs::path(target) / "a.htm")), "old a");
  EXPECT_EQ(ToText(ReadFileBytes(fs::path(target) / "b.htm")), "new b");

  const ToolRun forced = Leafbook({"extract", book, "--to", target, "--force"});
  EXPECT_EQ(forced.code, kExitSuccess) << forced.err;
  EXPECT_EQ(ToText(ReadFileBytes(fs::path(target) / "a.htm")), "new a");
  EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 2);  // no temporary files left
}

#ifndef _WIN32
// A link planted inside the target folder does not lead writes out of it, forced or not.
TEST_F(LeafbookToolTest, ExtractNeverFollowsALinkOutOfTheFolder) {
  const std::string target = dir_ / "target";
  const std::string canary = dir_ / "canary";
  fs::create_directories(target);
  fs::create_directories(canary);
  fs::create_directory_symlink(canary, fs::path(target) / "sub");
  WriteFileBytes(fs::path(canary) / "victim.htm", "precious");
  fs::create_symlink(fs::path(canary) / "victim.htm", fs::path(target) / "top.htm");
  const std::string book = dir_ / "crafted.exe";
  WriteBytes(book, CraftLeafbook({{"C:\\Book\\sub\\a.htm", "through the folder link"},
                                  {"C:\\Book\\top.htm", "through the file link"}}));
  for (const char* force : {"", "--force"}) {
    std::vector<std::string> args = {"extract", book, "--to", target};
    if (*force) args.emplace_back(force);
    EXPECT_EQ(Leafbook(args).code, kExitFailure);
    EXPECT_EQ(ToText(ReadFileBytes(fs::path(canary) / "victim.htm")), "precious");
    EXPECT_FALSE(fs::exists(fs::path(canary) / "a.htm"));
  }
  // Forced, the file link itself was replaced by the entry; its target is untouched.
  EXPECT_FALSE(fs::is_symlink(fs::path(target) / "top.htm"));
  EXPECT_EQ(ToText(ReadFileBytes(fs::path(target) / "top.htm")), "through the file link");
}
#endif

// Damage of every kind is reported with exit code 1 and a message, never a crash.
TEST_F(LeafbookToolTest, VerifyRejectsDamagedLeafbooks) {
  ASSERT_EQ(Leafbook({"build", "--root", root_, "Guide"}).code, kExitSuccess);
  const Bytes good = ReadFileBytes(At(root_, "Guide.exe"));
  const std::size_t size = good.size();
  struct Damaged {
    const char* what;
    Bytes bytes;
    const char* mentions = "leafbook: ";
  };
  std::vector<Damaged> cases = {
      {"empty", {}},
      {"trailer only", Bytes(good.end() - 8, good.end())},
      {"cut in the middle", Bytes(good.begin(), good.begin() + static_cast<long>(size / 2))},
      {"cut before the trailer", Bytes(good.begin(), good.end() - 8)},
      {"one byte short", Bytes(good.begin(), good.end() - 1)},
  };
  Bytes badMagic = good;
  badMagic[size - 1] ^= 0xFF;
  cases.push_back({"wrong magic", badMagic});
  Bytes hugeLength = good;
  package::StoreInt32(&hugeLength[size - 8], 0x7FFFFFF0);
  cases.push_back({"appended length past the start", hugeLength});
  Bytes negativeLength = good;
  package::StoreInt32(&negativeLength[size - 8], -5);
  cases.push_back({"negative appended length", negativeLength});
  Bytes payloadFlip = good;
  payloadFlip[size - 40] ^= 0x55;  // inside the last payload
  cases.push_back({"payload bits flipped", payloadFlip, "has a damaged payload in entry 2 ("});
  for (const Damaged& damaged : cases) {
    const std::string path = dir_ / "damaged.exe";
    WriteBytes(path, damaged.bytes);
    const ToolRun verify = Leafbook({"verify", path});
    EXPECT_EQ(verify.code, kExitFailure) << damaged.what;
    EXPECT_NE(verify.err.find(damaged.mentions), std::string::npos) << damaged.what << ": " << verify.err;
  }
}

// A Leafbook signed after it was built (osslsigncode, a throwaway certificate): listed as
// signed, sound, extracted exactly, and its signature still valid after all of it.
TEST_F(LeafbookToolTest, SignedLeafbooksListVerifyAndExtractExactly) {
  if (!CodeSigner::ToolsPresent()) GTEST_SKIP() << "osslsigncode or openssl is not installed";
  const CodeSigner signer(dir_.Path().string());
  WriteBytes(At(root_, "extractor.sys"), MinimalPeImage());
  ASSERT_EQ(Leafbook({"build", "--root", root_, "Guide"}).code, kExitSuccess);
  const std::string book = dir_ / "signed.exe";
  signer.Sign(At(root_, "Guide.exe"), book);
  const Bytes signedBytes = ReadFileBytes(book);
  const std::size_t directory = SecurityDirectoryOffset(signedBytes);
  const std::int32_t tableOffset = package::LoadInt32(&signedBytes[directory]);
  const std::int32_t tableSize = package::LoadInt32(&signedBytes[directory + 4]);
  EXPECT_EQ(static_cast<std::size_t>(tableOffset) + static_cast<std::size_t>(tableSize), signedBytes.size());

  const ToolRun list = Leafbook({"list", book});
  ASSERT_EQ(list.code, kExitSuccess) << list.err;
  EXPECT_NE(list.out.find("\n  Signed          certificate table of " + std::to_string(tableSize) +
                          " bytes at offset " + std::to_string(tableOffset) + "\n"),
            std::string::npos)
      << list.out;

  const ToolRun verify = Leafbook({"verify", book});
  EXPECT_EQ(verify.code, kExitSuccess) << verify.err;
  EXPECT_NE(verify.out.find(": sound, 3 entries"), std::string::npos) << verify.out;

  const std::string target = dir_ / "out";
  const ToolRun extract = Leafbook({"extract", book, "--to", target});
  ASSERT_EQ(extract.code, kExitSuccess) << extract.err;
  EXPECT_EQ(ReadFileBytes(fs::path(target) / "index.htm"), ReadFileBytes(files_[0]));
  EXPECT_EQ(ReadFileBytes(fs::path(target) / "pages" / "a.htm"), ReadFileBytes(files_[1]));
  EXPECT_EQ(ReadFileBytes(fs::path(target) / "logo.bmp"), ReadFileBytes(files_[2]));
  EXPECT_TRUE(signer.Verifies(book)) << ReadFileText(dir_ / "verify.log");

  // Cut short, as an interrupted download leaves it: the table no longer fits the file.
  WriteBytes(book, Bytes(signedBytes.begin(), signedBytes.end() - 16));
  const ToolRun cut = Leafbook({"verify", book});
  EXPECT_EQ(cut.code, kExitFailure);
  EXPECT_NE(cut.err.find("signed.exe has a damaged signature: the security directory names"), std::string::npos)
      << cut.err;
}

// A stub that is signed itself: the book is built, and the author is told that its signature
// broke and what to sign instead; an unsigned stub gets no such word.
TEST_F(LeafbookToolTest, BuildingOnASignedStubWarns) {
  const std::string warning =
      std::string("leafbook: warning: ") + At(root_, "extractor.sys") + ": " + package::kSignedStubWarning + "\n";
  WriteBytes(At(root_, "extractor.sys"), WithCertificateTable(MinimalPeImage()));
  const ToolRun signedStub = Leafbook({"build", "--root", root_, "Guide"});
  EXPECT_EQ(signedStub.code, kExitSuccess) << signedStub.err;
  EXPECT_NE(signedStub.err.find(warning), std::string::npos) << signedStub.err;
  EXPECT_EQ(Leafbook({"verify", At(root_, "Guide.exe")}).code, kExitSuccess);

  WriteBytes(At(root_, "extractor.sys"), MinimalPeImage());
  const ToolRun unsignedStub = Leafbook({"build", "--root", root_, "Guide"});
  EXPECT_EQ(unsignedStub.code, kExitSuccess) << unsignedStub.err;
  EXPECT_EQ(unsignedStub.err.find(package::kSignedStubWarning), std::string::npos) << unsignedStub.err;
}

}  // namespace

// Verify, extract and search expand the entries on --jobs threads: what they print and write,
// a damaged entry's message among it at its place, is the same for every number.
class JobsTest : public LeafbookToolTest {
 protected:
  // Ten pages; entries 3 and 7 damaged when asked.
  std::string Book(bool damaged) {
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(10);
    for (std::size_t i = 0; i < 10; ++i)
      entries.emplace_back("C:\\Book\\part" + std::to_string(i % 3) + "\\page" + std::to_string(i) + ".htm",
                           "<title>Page " + std::to_string(i) + "</title><p>" + std::string(200 * i, 'w') +
                               " harbour walk " + std::to_string(i) + "</p>");
    Bytes bytes = CraftLeafbook(entries);
    if (damaged) {
      for (const std::size_t index : {3u, 7u}) {
        const PayloadPlace payload = PayloadOf(bytes, index);
        package::StoreInt32(&bytes[payload.offset + payload.length - 4], 3001);
      }
    }
    std::string path = dir_ / (damaged ? "damaged.exe" : "sound.exe");
    WriteBytes(path, bytes);
    return path;
  }

  // The files below `folder`, each as its relative path and contents.
  static std::string Files(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file())
        files.push_back(fs::relative(entry.path(), folder).generic_string() + "=" +
                        ReadFileText(entry.path().string()));
    std::sort(files.begin(), files.end());
    std::string all;
    for (const std::string& file : files) all += file + "\n";
    return all;
  }
};

TEST_F(JobsTest, VerifyPrintsTheSameForEveryNumberOfJobs) {
  for (const bool damaged : {false, true}) {
    const std::string book = Book(damaged);
    const ToolRun one = Leafbook({"verify", "--jobs", "1", book});
    EXPECT_EQ(one.code, damaged ? kExitFailure : kExitSuccess) << one.err;
    if (damaged) {
      EXPECT_NE(one.err.find("has a damaged payload in entry 3 ("), std::string::npos) << one.err;
    }
    for (const std::string jobs : {"2", "4"}) {
      const ToolRun many = Leafbook({"verify", "--jobs", jobs, book});
      EXPECT_EQ(many.code, one.code) << jobs;
      EXPECT_EQ(many.out, one.out) << jobs;
      EXPECT_EQ(many.err, one.err) << jobs;
    }
  }
}

TEST_F(JobsTest, ExtractWritesAndReportsTheSameForEveryNumberOfJobs) {
  const std::string book = Book(true);
  const ToolRun one = Leafbook({"extract", "--jobs", "1", book, "--to", dir_ / "one"});
  EXPECT_EQ(one.code, kExitFailure);
  const std::size_t third = one.err.find("entry 3 (");
  EXPECT_NE(third, std::string::npos) << one.err;
  EXPECT_LT(third, one.err.find("entry 7 (")) << one.err;
  EXPECT_NE(one.out.find("Extracted 8 of 10 entries"), std::string::npos) << one.out;
  const ToolRun four = Leafbook({"extract", "--jobs", "4", book, "--to", dir_ / "four"});
  EXPECT_EQ(four.code, one.code);
  EXPECT_EQ(four.err, one.err);
  EXPECT_EQ(four.out.substr(0, four.out.rfind("Extracted")), one.out.substr(0, one.out.rfind("Extracted")));
  EXPECT_EQ(Files(dir_ / "four"), Files(dir_ / "one"));
  EXPECT_NE(Files(dir_ / "one").find("part0/page9.htm="), std::string::npos);
}

TEST_F(JobsTest, SearchPrintsTheSameForEveryNumberOfJobs) {
  const std::string book = Book(true);
  const ToolRun one = Leafbook({"search", "--jobs", "1", "--explain", "--limit", "20", book, "harbour walk"});
  EXPECT_EQ(one.code, kExitSuccess) << one.err;
  EXPECT_NE(one.err.find("part0/page3.htm is damaged"), std::string::npos) << one.err;
  EXPECT_LT(one.err.find("page3.htm"), one.err.find("page7.htm")) << one.err;
  EXPECT_NE(one.out.find("8. "), std::string::npos) << one.out;
  const ToolRun four = Leafbook({"search", "--jobs", "4", "--explain", "--limit", "20", book, "harbour walk"});
  EXPECT_EQ(four.code, one.code);
  EXPECT_EQ(four.out, one.out);
  EXPECT_EQ(four.err, one.err);
}
