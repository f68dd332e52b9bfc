// leafbook view and serve on POSIX: the address that the desktop's browser is asked to open,
// through a stand-in xdg-open that records it, fetches it from the running server and then
// stops the server as Ctrl+C would (SIGTERM to this test's process).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "cli/commands.h"
#include "platform/loopback_socket.h"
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

class ServeCommandTest : public testing::Test {
 protected:
  ServeCommandTest()
      : state_("XDG_STATE_HOME", (dir_.Path() / "state").string()),
        path_("PATH",
              (dir_.Path() / "bin").string() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "")) {
    fs::create_directories(dir_.Path() / "bin");
    const fs::path opener = dir_.Path() / "bin" / "xdg-open";
    WriteFileBytes(opener,
                   "#!/bin/sh\n"
                   "printf '%s\\n' \"$1\" >> '" +
                       Record().string() +
                       "'\n"
                       "case \"$1\" in http://127.0.0.1:*) python3 -c '\n"
                       "import sys, urllib.request, urllib.error\n"
                       "try:\n"
                       "    answer = urllib.request.urlopen(sys.argv[1])\n"
                       "    status, body = answer.status, answer.read()\n"
                       "except urllib.error.HTTPError as error:\n"
                       "    status, body = error.code, error.read()\n"
                       "body = body.replace(b\"\\r\", b\"\").replace(b\"\\n\", b\" \")\n"
                       "open(sys.argv[2], \"ab\").write(b\"%d \" % status + body + b\"\\n\")\n"
                       "' \"$1\" '" +
                       Fetched().string() +
                       "';; esac\n"
                       "kill -TERM " +
                       std::to_string(::getpid()) + "\n");
    ::chmod(opener.c_str(), 0700);
  }

  fs::path Record() const { return dir_.Path() / "opened.txt"; }
  fs::path Fetched() const { return dir_.Path() / "fetched.txt"; }

  std::string WriteBook(const std::map<HeaderText, std::string>& texts, Bytes* bytesOut = nullptr) {
    std::map<HeaderText, std::string> all = {{HeaderText::ProductName, "Guide"}, {HeaderText::Version, "1.0"}};
    for (const auto& [field, text] : texts) all[field] = text;
    const Bytes bytes = CraftLeafbook({{"C:\\Book\\intro.htm", "<p>intro</p>"},
                                       {"C:\\Book\\pages\\a.htm", "<p>a</p>"},
                                       {"C:\\Book\\index.htm", "<p>home</p>" + std::string(3000, 'h')}},
                                      all);
    if (bytesOut != nullptr) *bytesOut = bytes;
    std::string path = dir_ / "guide.exe";
    WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
    return path;
  }

  static ToolRun Run(const std::string& command, const std::vector<std::string>& args) {
    std::vector<std::string> all = {command};
    all.insert(all.end(), args.begin(), args.end());
    return Leafbook(all);
  }

  // The lines of `file`: what xdg-open was given, or what it fetched, one "<status> <body>" line
  // each (the body's line breaks made blanks).
  static std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::istringstream text(fs::exists(file) ? ReadFileText(file) : "");
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  TempDir dir_;
  ScopedVariable state_, path_;
};

TEST_F(ServeCommandTest, ViewOpensTheIntroOnceAndTheHomePageAfterThatOnTheSamePort) {
  // A product of its own: its port is then not the one a test running beside it serves on.
  const std::string book = WriteBook({{HeaderText::ProductName, "Intro Once"},
                                      {HeaderText::IntroPage, "C:\\Book\\intro.htm"},
                                      {HeaderText::HomePage, "c:\\book\\INDEX.htm"}});
  const ToolRun first = Run("view", {book});
  ASSERT_EQ(first.code, kExitSuccess) << first.err;
  const ToolRun second = Run("view", {book});
  ASSERT_EQ(second.code, kExitSuccess) << second.err;

  const std::vector<std::string> opened = Lines(Record());
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(first.out, opened[0] + "\nPress Ctrl+C to stop.\nStopped.\n");
  EXPECT_EQ(second.out, opened[1] + "\nPress Ctrl+C to stop.\nStopped.\n");
  // http://127.0.0.1:<port>/<32 hex digits>/intro.htm, the secret new on each run, the port kept.
  const std::string prefix = "http://127.0.0.1:";
  ASSERT_EQ(opened[0].substr(0, prefix.size()), prefix);
  const std::size_t secretStart = opened[0].find('/', prefix.size()) + 1;
  EXPECT_EQ(opened[0].substr(secretStart + 32), "/intro.htm");
  EXPECT_EQ(opened[1].substr(0, secretStart), opened[0].substr(0, secretStart));
  EXPECT_EQ(opened[1].substr(secretStart + 32), "/index.htm");
  EXPECT_NE(opened[1].substr(secretStart, 32), opened[0].substr(secretStart, 32));

  EXPECT_EQ(Lines(Fetched()),
            (std::vector<std::string>{"200 <p>intro</p>", "200 <p>home</p>" + std::string(3000, 'h')}));
}

// A start page that is a web address is opened as it stands; one that names no entry is the
// page saying so; a book without a home page opens at its contents.
TEST_F(ServeCommandTest, ViewOpensWebAddressesAndTheServersOwnPages) {
  ASSERT_EQ(Run("view", {WriteBook({{HeaderText::HomePage, "https://example.org/start?a=1&b=2"}})}).code, kExitSuccess);
  EXPECT_EQ(Lines(Record()).at(0), "https://example.org/start?a=1&b=2");

  ASSERT_EQ(Run("view", {WriteBook({{HeaderText::HomePage, "C:\\Elsewhere\\<gone>.htm"}})}).code, kExitSuccess);
  ASSERT_EQ(Run("view", {WriteBook({})}).code, kExitSuccess);
  const std::vector<std::string> fetched = Lines(Fetched());
  ASSERT_GE(fetched.size(), 2u);
  EXPECT_EQ(fetched[0].substr(0, 4), "200 ");
  EXPECT_NE(fetched[0].find("is not part of this Leafbook"), std::string::npos) << fetched[0];
  EXPECT_NE(fetched[0].find("C:\\Elsewhere\\&lt;gone&gt;.htm"), std::string::npos) << fetched[0];
  const std::string& contents = fetched[1];
  EXPECT_NE(contents.find("<h1>Contents of Guide</h1>"), std::string::npos) << contents;
  const std::string address = Lines(Record()).at(2);
  const std::string root = address.substr(address.find('/', 7));  // "/<secret>/:contents"
  EXPECT_NE(contents.find("href=\"" + root.substr(0, root.size() - 9) + "pages/a.htm\""), std::string::npos)
      << contents;
}

TEST_F(ServeCommandTest, ADamagedStartPageIsServedAsTheDamagedPage) {
  Bytes bytes;
  WriteBook({{HeaderText::HomePage, "C:\\Book\\index.htm"}}, &bytes);
  bytes[bytes.size() - 40] ^= 0x55;  // inside the last payload, index.htm's
  const std::string book = dir_ / "damaged.exe";
  WriteFileBytes(book, std::string(bytes.begin(), bytes.end()));

  const ToolRun view = Run("view", {book});
  EXPECT_EQ(view.code, kExitSuccess) << view.err;
  const std::vector<std::string> fetched = Lines(Fetched());
  ASSERT_EQ(fetched.size(), 1u);
  EXPECT_EQ(fetched[0].substr(0, 4), "500 ");
  EXPECT_NE(fetched[0].find("Page damaged"), std::string::npos) << fetched[0];
}

TEST_F(ServeCommandTest, RefusesABookItCannotReadABusyPortAndWrongUsage) {
  WriteFileBytes(dir_ / "not-a-book.exe", "MZ and nothing else");
  const ToolRun notABook = Run("view", {dir_ / "not-a-book.exe"});
  EXPECT_EQ(notABook.code, kExitFailure);
  EXPECT_NE(notABook.err.find("is not a Leafbook"), std::string::npos) << notABook.err;

  platform::Socket taken;
  std::uint16_t port = 0;
  ASSERT_EQ(platform::ListenOnLoopback(0, taken, port), platform::ListenOutcome::Listening);
  const ToolRun busy = Run("serve", {"--port", std::to_string(port), WriteBook({})});
  EXPECT_EQ(busy.code, kExitFailure);
  EXPECT_EQ(busy.err, "leafbook: port " + std::to_string(port) + " is in use by another program\n");

  for (const char* wrongPort : {"0", "65536", "80x", "-1"})
    EXPECT_EQ(Run("serve", {"--port", wrongPort, "x.exe"}).code, kExitUsage) << wrongPort;
  EXPECT_EQ(Run("view", {}).code, kExitUsage);
  EXPECT_EQ(Run("view", {"--open", "x.exe"}).code, kExitUsage);
  EXPECT_NE(Run("view", {"--help"}).out.find("Usage: leafbook view [--port N] FILE"), std::string::npos);
  EXPECT_NE(Run("serve", {"--help"}).out.find("Usage: leafbook serve [--port N] [--open] FILE"), std::string::npos);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(Record()));
}

}  // namespace
