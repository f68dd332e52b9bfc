// leafbook view on POSIX: the page that the desktop's browser is asked to open (through a
// stand-in xdg-open that records its argument), with the cache and state folders of a test.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "cli/commands.h"
#include "tests/cli/tool_run.h"
#include "tests/support/leafbook_bytes.h"
#include "tests/support/temp_dir.h"

using namespace cli;
using package::HeaderText;

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    if (old != nullptr) old_ = old;
    hadOld_ = old != nullptr;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (hadOld_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool hadOld_ = false;
};

class ViewCommandTest : public testing::Test {
 protected:
  ViewCommandTest()
      : cache_("XDG_CACHE_HOME", (dir_.Path() / "cache").string()),
        state_("XDG_STATE_HOME", (dir_.Path() / "state").string()),
        path_("PATH",
              (dir_.Path() / "bin").string() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "")) {
    fs::create_directories(dir_.Path() / "bin");
    const fs::path opener = dir_.Path() / "bin" / "xdg-open";
    WriteFileBytes(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + Record().string() + "'\n");
    ::chmod(opener.c_str(), 0700);
  }

  fs::path Record() const { return dir_.Path() / "opened.txt"; }
  fs::path CacheFolder() const { return dir_.Path() / "cache" / "vellora-leafbook"; }

  std::string WriteBook(const std::map<HeaderText, std::string>& texts, Bytes* bytesOut = nullptr) {
    std::map<HeaderText, std::string> all = {{HeaderText::ProductName, "Guide"}, {HeaderText::Version, "1.0"}};
    all.insert(texts.begin(), texts.end());
    const Bytes bytes = CraftLeafbook({{"C:\\Book\\intro.htm", "<p>intro</p>"},
                                       {"C:\\Book\\pages\\a.htm", "<p>a</p>"},
                                       {"C:\\Book\\index.htm", "<p>home</p>" + std::string(3000, 'h')}},
                                      all);
    if (bytesOut != nullptr) *bytesOut = bytes;
    std::string path = dir_ / "guide.exe";
    WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
    return path;
  }

  static ToolRun View(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"view"};
    all.insert(all.end(), args.begin(), args.end());
    return Leafbook(all);
  }

  // The arguments given to xdg-open so far, once there are `count` of them.
  std::vector<std::string> Opened(std::size_t count) {
    std::vector<std::string> lines;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      lines.clear();
      std::istringstream text(fs::exists(Record()) ? ReadFileText(Record()) : "");
      for (std::string line; std::getline(text, line);) lines.push_back(line);
      if (lines.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return lines;
  }

  TempDir dir_;
  ScopedVariable cache_, state_, path_;
};

TEST_F(ViewCommandTest, OpensTheIntroOnceAndTheHomePageAfterThat) {
  const std::string book =
      WriteBook({{HeaderText::IntroPage, "C:\\Book\\intro.htm"}, {HeaderText::HomePage, "c:\\book\\INDEX.htm"}});
  const ToolRun first = View({book});
  ASSERT_EQ(first.code, kExitSuccess) << first.err;
  const std::vector<std::string> opened = Opened(1);
  ASSERT_EQ(opened.size(), 1u);
  const fs::path intro = opened[0];
  EXPECT_EQ(intro.filename(), "intro.htm");
  EXPECT_EQ(intro.parent_path().filename(), "book");
  EXPECT_EQ(intro.parent_path().parent_path().parent_path(), CacheFolder());
  EXPECT_EQ(ReadFileText(intro), "<p>intro</p>");
  EXPECT_EQ(ReadFileText(intro.parent_path() / "pages" / "a.htm"), "<p>a</p>");
  EXPECT_NE(first.out.find("Unpacked 3 of 3 entries to " + intro.parent_path().string() + "\n"), std::string::npos)
      << first.out;
  EXPECT_NE(first.out.find("Opened " + intro.string() + "\n"), std::string::npos) << first.out;

  const ToolRun second = View({book});
  ASSERT_EQ(second.code, kExitSuccess) << second.err;
  EXPECT_EQ(second.out.find("Unpacked"), std::string::npos) << second.out;  // found in the cache
  const std::vector<std::string> both = Opened(2);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[1], (intro.parent_path() / "index.htm").string());
}

// A start page that is a web address is opened as it stands; one that names no entry is a page
// of the viewer's own naming it.
TEST_F(ViewCommandTest, OpensWebAddressesAndSaysWhatIsNotInTheBook) {
  const ToolRun web = View({WriteBook({{HeaderText::HomePage, "https://example.org/start?a=1&b=2"}})});
  ASSERT_EQ(web.code, kExitSuccess) << web.err;
  EXPECT_EQ(Opened(1), std::vector<std::string>{"https://example.org/start?a=1&b=2"});

  const ToolRun missing = View({WriteBook({{HeaderText::HomePage, "C:\\Elsewhere\\<gone>.htm"}})});
  ASSERT_EQ(missing.code, kExitSuccess) << missing.err;
  const std::vector<std::string> opened = Opened(2);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(fs::path(opened[1]).filename(), "page.htm");
  const std::string page = ReadFileText(opened[1]);
  EXPECT_NE(page.find("is not part of this Leafbook"), std::string::npos) << page;
  EXPECT_NE(page.find("C:\\Elsewhere\\&lt;gone&gt;.htm"), std::string::npos) << page;
}

// The contents page lies beside the unpacked pages, linking to them; a book without a home
// page opens at it.
TEST_F(ViewCommandTest, ABookWithoutAHomePageOpensItsContents) {
  const ToolRun view = View({WriteBook({})});
  ASSERT_EQ(view.code, kExitSuccess) << view.err;
  const std::vector<std::string> opened = Opened(1);
  ASSERT_EQ(opened.size(), 1u);
  const fs::path contents = opened[0];
  EXPECT_EQ(contents.filename(), "contents.htm");
  const std::string page = ReadFileText(contents);
  EXPECT_NE(page.find("<h1>Contents of Guide</h1>"), std::string::npos) << page;
  EXPECT_NE(page.find("<a href=\"book/intro.htm\">intro.htm</a>"), std::string::npos) << page;
  EXPECT_NE(page.find("<h2>pages</h2>\n<ul>\n<li><a href=\"book/pages/a.htm\">a.htm</a>"), std::string::npos) << page;
  EXPECT_TRUE(fs::exists(contents.parent_path() / "book" / "pages" / "a.htm"));
}

TEST_F(ViewCommandTest, ADamagedStartPageIsReportedAndShownAsDamaged) {
  Bytes bytes;
  WriteBook({{HeaderText::HomePage, "C:\\Book\\index.htm"}}, &bytes);
  bytes[bytes.size() - 40] ^= 0x55;  // inside the last payload, index.htm's
  const std::string book = dir_ / "damaged.exe";
  WriteFileBytes(book, std::string(bytes.begin(), bytes.end()));

  const ToolRun view = View({book});
  EXPECT_EQ(view.code, kExitFailure);
  EXPECT_NE(view.err.find("leafbook: entry 2 (C:\\Book\\index.htm): " + book + " has a damaged payload in entry 2"),
            std::string::npos)
      << view.err;
  EXPECT_NE(view.out.find("Unpacked 2 of 3 entries"), std::string::npos) << view.out;
  const std::vector<std::string> opened = Opened(1);
  ASSERT_EQ(opened.size(), 1u);
  const std::string page = ReadFileText(opened[0]);
  EXPECT_NE(page.find("Page damaged"), std::string::npos) << page;
  EXPECT_NE(page.find("index.htm"), std::string::npos) << page;
}

TEST_F(ViewCommandTest, ABookThatCannotBeReadOpensNothing) {
  WriteFileBytes(dir_ / "not-a-book.exe", "MZ and nothing else");
  const ToolRun view = View({dir_ / "not-a-book.exe"});
  EXPECT_EQ(view.code, kExitFailure);
  EXPECT_NE(view.err.find("is not a Leafbook"), std::string::npos) << view.err;
  EXPECT_FALSE(fs::exists(CacheFolder()));

  EXPECT_EQ(View({}).code, kExitUsage);
  const ToolRun help = View({"--help"});
  EXPECT_EQ(help.code, kExitSuccess);
  EXPECT_NE(help.out.find("Usage: leafbook view FILE"), std::string::npos);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(Record()));
}

}  // namespace
