// leafbook pack: a Leafbook straight from a folder, run as the tool's main function runs it.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "package/byte_source.h"
#include "package/leafbook_reader.h"
#include "package/pe_resources.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "tests/cli/tool_run.h"
#include "tests/support/signed_pe.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using cli::kExitFailure;
using cli::kExitSuccess;
using cli::kExitUsage;

// The number of files below `folder`.
std::size_t FileCount(const fs::path& folder) {
  std::size_t count = 0;
  for (const auto& item : fs::recursive_directory_iterator(folder)) count += item.is_regular_file() ? 1 : 0;
  return count;
}

// `relative` (forward slashes) below `folder`, in the system's spelling.
std::string Below(const std::string& folder, std::string relative) {
  for (char& character : relative) character = character == '/' ? platform::PathSeparator() : character;
  return platform::WithTrailingSeparator(folder) + relative;
}

// A folder with a stub, and a site in it to pack.
class PackCommand : public testing::Test {
 protected:
  PackCommand() {
    WriteFileBytes(dir_ / "extractor.sys", "STUB-BYTES");
    fs::create_directory(dir_.Path() / "out");
  }

  // Writes each file (forward slashes) below the site folder, making its folders, through the
  // system's ANSI calls as the tool names files (the names' bytes are the code page's).
  void MakeSite(const std::map<std::string, std::string>& files) {
    for (const auto& [name, content] : files) {
      const std::string path = Below(Site(), name);
      std::string failed;
      ASSERT_TRUE(platform::CreateFolders(platform::FolderPart(path), failed)) << failed;
      platform::ReplaceFileText(path, content);
    }
  }
  std::string Site() const { return dir_ / "My Site"; }
  std::string Out(const std::string& name) const {
    return dir_ / ("out" + std::string(1, platform::PathSeparator()) + name);
  }
  // leafbook pack with the test's stub and an output in "out", then `extra`.
  ToolRun Pack(const std::vector<std::string>& extra, const std::string& output = "book.exe") {
    std::vector<std::string> args = {"pack", Site(), "--stub", dir_ / "extractor.sys", "--output", Out(output)};
    args.insert(args.end(), extra.begin(), extra.end());
    return Leafbook(args);
  }
  // The value of a header field as `leafbook list` shows it.
  static std::string ListedValue(const std::string& book, const std::string& field) {
    const ToolRun list = Leafbook({"list", book});
    const std::size_t at = list.out.find("  " + field + " ");
    if (at == std::string::npos) return "(no " + field + ")";
    const std::size_t start = list.out.find_first_not_of(' ', at + 2 + field.size());
    return list.out.substr(start, list.out.find('\n', start) - start);
  }

  TempDir dir_;
};

TEST_F(PackCommand, ANestedSiteWithBlanksAndNonAsciiNamesComesBackByteForByteThroughExtract) {
  const std::map<std::string, std::string> site = {
      {"index.htm", "<html><a href=\"pages/Über uns.htm\">us</a></html>"},
      {"pages/Über uns.htm", std::string(5000, 'u') + "<p>über</p>"},
      {"pages/deeper still/a page.html", "<p>deep</p>"},
      {"images/logo.bmp", std::string("BM") + std::string(3000, '\x7f')},
      {"style.css", "body{}"},
      {"empty.txt", ""},
  };
  MakeSite(site);
  MakeSite({{".git/config", "[core]"}, {"pages/.notes", "private"}});

  const ToolRun pack = Pack({"--about", "About my site"});
  ASSERT_EQ(pack.code, kExitSuccess) << pack.err;
  EXPECT_NE(pack.out.find("6 files"), std::string::npos) << pack.out;
  EXPECT_NE(pack.err.find("leafbook: 2 files or folders were left out:\n"
                          "leafbook:  - 2 hidden or system files or folders, or names starting with a dot\n"),
            std::string::npos)
      << pack.err;
  EXPECT_EQ(ListedValue(Out("book.exe"), "ProductName"), "My Site") << "the folder's name";
  EXPECT_EQ(ListedValue(Out("book.exe"), "Version"), "1.0");

  const ToolRun extract = Leafbook({"extract", Out("book.exe"), "--to", dir_ / "extracted"});
  ASSERT_EQ(extract.code, kExitSuccess) << extract.err;
  EXPECT_EQ(FileCount(dir_.Path() / "extracted"), site.size());
  for (const auto& [name, content] : site)
    EXPECT_EQ(platform::ReadFileText(Below(dir_ / "extracted", name)), content) << name;
}

TEST_F(PackCommand, FindsTheHomePageAtTheTopOfTheFolderOrSaysWhichPagesAreThere) {
  struct Case {
    std::vector<std::string> files;
    std::string home;  // the file chosen; empty when none is
    std::string error;
  };
  const Case cases[] = {
      {{"about.htm", "index.html", "default.htm"}, "index.html", ""},
      {{"index.htm", "index.html"}, "index.htm", ""},
      {{"x.htm", "Default.HTM", "sub/index.htm"}, "Default.HTM", ""},
      {{"only.shtml", "pic.bmp", "sub/other.htm"}, "only.shtml", ""},
      {{"b.htm", "a.htm", "sub/index.htm"},
       "",
       "leafbook: no home page: give --home PAGE (pages at the top of the folder: a.htm, b.htm)\n"},
      {{"notes.txt", "sub/index.htm"},
       "",
       "leafbook: no home page: give --home PAGE (there is no page at the top of the folder)\n"},
  };
  for (const Case& c : cases) {
    fs::remove_all(Site());
    std::map<std::string, std::string> files;
    for (const std::string& file : c.files) files[file] = file;
    MakeSite(files);
    const ToolRun pack = Pack({"--about", "a"});
    if (c.home.empty()) {
      EXPECT_EQ(pack.code, kExitUsage) << c.files.front();
      EXPECT_EQ(pack.err.substr(0, pack.err.find('\n') + 1), c.error);
    } else {
      ASSERT_EQ(pack.code, kExitSuccess) << pack.err;
      EXPECT_EQ(ListedValue(Out("book.exe"), "HomePage"), Site() + platform::PathSeparator() + c.home);
    }
  }
}

TEST_F(PackCommand, TakesThePagesAndValuesGivenRelativeToTheFolder) {
  MakeSite({{"a.htm", ""}, {"b.htm", ""}, {"pics/Splash.bmp", "BM"}, {"about.txt", "About\r\nus"}});
  const ToolRun pack =
      Pack({"--name", "Guide", "--version", "2.1", "--home", "a.htm", "--intro", "B.HTM", "--splash", "pics/Splash.bmp",
            "--about-file", dir_ / "My Site" + std::string(1, platform::PathSeparator()) + "about.txt",
            "--homepage-url", "https://example.org/", "--ordering-url", "https://example.org/buy"});
  ASSERT_EQ(pack.code, kExitSuccess) << pack.err;
  const std::string book = Out("book.exe");
  const std::string folder = Site() + platform::PathSeparator();
  EXPECT_EQ(ListedValue(book, "ProductName"), "Guide");
  EXPECT_EQ(ListedValue(book, "Version"), "2.1");
  EXPECT_EQ(ListedValue(book, "HomePage"), folder + "a.htm");
  EXPECT_EQ(ListedValue(book, "IntroPage"), folder + "b.htm") << "the listed file's own spelling";
  EXPECT_EQ(ListedValue(book, "SplashScreen"), folder + "pics" + platform::PathSeparator() + "Splash.bmp");
  EXPECT_EQ(ListedValue(book, "HomepageURL"), "https://example.org/");
  EXPECT_EQ(ListedValue(book, "OrderingURL"), "https://example.org/buy");
}

TEST_F(PackCommand, SaveWritesAProductThatBuildTurnsIntoTheSameLeafbook) {
  MakeSite({{"index.htm", "<p>home</p>"}, {"pages/a.htm", std::string(3000, 'a')}, {"logo.bmp", "BM"}});
  fs::create_directory(dir_.Path() / "root");
  const ToolRun pack = Pack(
      {"--name", "Guide", "--about", "About", "--splash", "logo.bmp", "--save", "--root", dir_ / "root"}, "packed.exe");
  ASSERT_EQ(pack.code, kExitSuccess) << pack.err;
  EXPECT_EQ(FolderListing(dir_.Path() / "root" / "Guide"),
            (std::vector<std::string>{"about.dat", "files.dat", "navigation.dat", "project.dat"}));

  const ToolRun build = Leafbook(
      {"build", "--root", dir_ / "root", "--stub", dir_ / "extractor.sys", "--output", Out("built.exe"), "Guide"});
  ASSERT_EQ(build.code, kExitSuccess) << build.err;
  EXPECT_EQ(ReadFileBytes(Out("built.exe")), ReadFileBytes(Out("packed.exe")));
}

TEST_F(PackCommand, WrongUsageExitsWithTwoAndAMissingValueWithTheWizardsMessage) {
  MakeSite({{"index.htm", ""}, {"pic.bmp", "BM"}});
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--bogus"}, "leafbook: unknown option --bogus\n"},
      {{"--jobs", "0"}, "leafbook: --jobs takes a number from 1 to 64\n"},
      {{"--about", "a", "--about-file", "b"}, "leafbook: give the About text with --about or --about-file, not both\n"},
      {{"--root", "r"}, "leafbook: --root goes with --save\n"},
      {{"--home", "missing.htm"}, "leafbook: --home missing.htm: no such file below the folder\n"},
      {{"--splash", "index.htm"}, "leafbook: --splash index.htm: the splash picture is a .bmp file\n"},
      {{"--splash", "other.bmp"}, "leafbook: --splash other.bmp: no such file below the folder\n"},
  };
  for (const Case& c : cases) {
    const ToolRun pack = Pack(c.args);
    EXPECT_EQ(pack.code, kExitUsage) << c.args.front();
    EXPECT_EQ(pack.err.substr(0, pack.err.find('\n') + 1), c.error);
    EXPECT_NE(pack.err.find("Try 'leafbook pack --help'."), std::string::npos) << c.args.front();
  }
  EXPECT_EQ(Leafbook({"pack"}).code, kExitUsage);
  EXPECT_EQ(Leafbook({"pack", Site(), Site()}).code, kExitUsage);

  // A value given empty is missing, and the message names the option that gives it.
  const ToolRun emptyValues = Pack({"--about", "", "--version", ""});
  EXPECT_EQ(emptyValues.code, kExitFailure);
  EXPECT_EQ(emptyValues.err,
            "leafbook: missing: Product version (give --version), About text (give --about or --about-file)\n");
  EXPECT_FALSE(fs::exists(Out("book.exe")));

  const ToolRun noFolder = Leafbook({"pack", dir_ / "nothing"});
  EXPECT_EQ(noFolder.code, kExitFailure);
  EXPECT_EQ(noFolder.err, "leafbook: " + (dir_ / "nothing") + " is no folder\n");
}

// Without an About text the About box names the publication: a folder alone makes a book.
TEST_F(PackCommand, WithoutAnAboutTextTheAboutBoxNamesTheBook) {
  MakeSite({{"index.htm", "<p>home</p>"}});
  const ToolRun pack = Pack({"--version", "2.1"});
  ASSERT_EQ(pack.code, kExitSuccess) << pack.err;
  package::FileSource source(Out("book.exe"));
  EXPECT_EQ(package::LeafbookReader(source, "book.exe").Header().AboutText, "My Site 2.1");
}

// On a stub that is a program, the book's file properties name it, and its icon is the one
// given, else the site's favicon.ico; an icon given that cannot be used stops the build.
TEST_F(PackCommand, TheBookGetsItsVersionInformationAndIcon) {
  const Bytes stub = PeImageWithSections(
      PeKind::Pe32, {{".text", Bytes(100, 0xC3), 0x60000020}, {".rsrc", Bytes(16, 0), 0x40000040, 2}});
  WriteFileBytes(dir_ / "extractor.sys", ToText(stub));
  const Bytes icon = SmallIconFile(32);
  MakeSite({{"index.htm", "<p>home</p>"}, {"favicon.ico", ToText(icon)}});
  WriteFileBytes(dir_ / "broken.ico", "no icon at all");
  const auto iconWidth = [](const std::string& book) {
    package::ResourceTree tree;
    EXPECT_EQ(package::ReadResourceTree(ReadFileBytes(book), tree), "");
    EXPECT_NE(package::ResourceById(tree, package::kVersionResourceType, 1), nullptr);
    const package::Resource* group = package::ResourceById(tree, package::kIconGroupResourceType, 1);
    return group == nullptr ? -1 : group->languages.at(0).bytes.at(6);
  };

  const ToolRun found = Pack({"--company", "Tarrowby", "--copyright", "2026"});
  ASSERT_EQ(found.code, kExitSuccess) << found.err;
  EXPECT_EQ(found.err.find("warning"), std::string::npos) << found.err;
  EXPECT_EQ(iconWidth(Out("book.exe")), 32) << "the site's favicon.ico";
  EXPECT_EQ(ReadFileBytes(dir_ / "extractor.sys"), stub) << "the stub's file is never touched";

  const ToolRun broken = Pack({"--icon", dir_ / "broken.ico"}, "broken.exe");
  EXPECT_EQ(broken.code, kExitFailure);
  EXPECT_EQ(broken.err, "leafbook: " + (dir_ / "broken.ico") +
                            " cannot be the book's icon: it is neither an icon file (.ico) nor a PNG picture\n");
  EXPECT_FALSE(fs::exists(Out("broken.exe")));
}

TEST_F(PackCommand, HelpExplainsItWithAnExample) {
  const ToolRun help = Leafbook({"pack", "--help"});
  EXPECT_EQ(help.code, kExitSuccess);
  EXPECT_EQ(help.out.rfind("Usage: leafbook pack [options] DIR\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("Example:\n  leafbook pack examples/site"), std::string::npos) << help.out;
  EXPECT_NE(Leafbook({"--help"}).out.find("  pack DIR "), std::string::npos);
}

}  // namespace
