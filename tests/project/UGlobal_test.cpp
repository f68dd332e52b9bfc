#include "project/UGlobal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_stream.h"
#include "platform/system.h"
#include "tests/project/store_fixture.h"

using namespace project;

namespace {

namespace fs = std::filesystem;
using ::testing::ThrowsMessage;
using Kind = platform::RegistryValue::Kind;
using namespace std::string_literals;

// The native path separator, as text.
const std::string sep(1, platform::PathSeparator());

// Settings that also count how often the navigation choice lists were emptied.
class RecordingSettings : public ProjectRecord {
 public:
  void ClearNavigationChoices() override { ++choiceClears; }
  int choiceClears = 0;
};

// Every value and three files, none of them empty.
ProjectRecord FullProject(const std::string& tag) {
  ProjectRecord record;
  record.Set(ProjectField::ProductName, "Widget " + tag);
  record.Set(ProjectField::Version, "2.0 " + tag);
  record.Set(ProjectField::HomepageURL, "https://example.com/" + tag);
  record.Set(ProjectField::OrderingURL, "https://example.com/buy");
  record.Set(ProjectField::OutputFile, sep + "out" + sep + "widget " + tag + ".exe");
  record.Set(ProjectField::IntroPage, sep + "site" + sep + "index.htm");
  record.Set(ProjectField::HomePage, sep + "site" + sep + "home.html");
  record.Set(ProjectField::SplashScreen, sep + "site" + sep + "splash.bmp");
  record.Set(ProjectField::AboutText, "About " + tag + "\r\n\xE9t\xE9  \r\n");
  const std::string site = sep + "site" + sep;
  const std::string paths[] = {site + "index.htm", site + "pics" + sep + "a b.bmp", "plain.txt"};
  for (const std::string& path : paths)
    record.AppendFile({platform::FileNamePart(path), platform::FolderPart(path), path});
  return record;
}

void ExpectSameValues(const IProjectSettings& actual, const IProjectSettings& expected) {
  for (std::size_t i = 0; i < kProjectFieldCount; ++i) {
    const auto field = static_cast<ProjectField>(i);
    EXPECT_EQ(actual.Get(field), expected.Get(field)) << "field " << i;
  }
  EXPECT_EQ(actual.Files(), expected.Files());
}

// Keeps the simulated disk-full fault off on every way out of a test.
class WriteFault {
 public:
  explicit WriteFault(std::int64_t bytes) { platform::testing::SetWriteFault(bytes); }
  ~WriteFault() { platform::testing::SetWriteFault(-1); }
};

// A test name made from a case's label.
constexpr auto LabelName = [](const auto& info) {
  std::string name = info.param.label;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
};

// ---- data root ----

struct RootCase {
  const char* label;
  bool keyExists;
  platform::RegistryValue value;  // Kind::Missing: no "Root" value
  std::string expectedRoot;       // "" here: the program's own folder
};

std::ostream& operator<<(std::ostream& out, const RootCase& c) { return out << c.label; }

class DataRoot : public ::testing::TestWithParam<RootCase> {};

TEST_P(DataRoot, FollowsTheRegistryValue) {
  const RootCase& c = GetParam();
  FakeRegistry registry;
  if (c.keyExists) registry.CreateKey(kStoreKey);
  if (c.value.kind != Kind::Missing) registry.SetValue("Root", c.value);
  const std::string expected = c.keyExists ? c.expectedRoot : platform::FolderPart(platform::ProgramPath());
  EXPECT_EQ(GetDataRoot(RegistryDataRoot(registry)), expected);
  EXPECT_EQ(registry.OpenedPath(), kStoreKey);
  EXPECT_EQ(registry.OpenedAccess(), 0x20019u) << "KEY_READ: the key is only read";
}

// A standard user may only read HKEY_LOCAL_MACHINE: the installer's "Root" is still found.
TEST(DataRootForAStandardUser, TheInstallersRootIsFound) {
  FakeRegistry registry;
  registry.CreateKey(kStoreKey);
  registry.SetString("Root", "D:" + sep + "Books");
  registry.AllowReadingOnly();
  EXPECT_EQ(GetDataRoot(RegistryDataRoot(registry)), "D:" + sep + "Books" + sep);
  // No write, create, delete or security-changing right is asked for.
  constexpr std::uint32_t kWriteRights = 0x0002 | 0x0004 | 0x0020 | 0x10000 | 0x40000 | 0x80000;
  EXPECT_EQ(registry.OpenedAccess() & kWriteRights, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DataRoot,
    ::testing::Values(RootCase{"plain", true, {Kind::String, "D:" + sep + "Data\0"s}, "D:" + sep + "Data" + sep},
                      RootCase{"final separator doubled",
                               true,
                               {Kind::String, "D:" + sep + "Data" + sep},
                               "D:" + sep + "Data" + sep + sep},
                      RootCase{"missing value", true, {}, sep},
                      RootCase{"empty value", true, {Kind::String, "\0"s}, sep},
                      RootCase{"cut at zero", true, {Kind::String, "D:\0junk"s}, "D:" + sep},
                      RootCase{"expandable not expanded",
                               true,
                               {Kind::ExpandString, "%SystemDrive%" + sep + "D"},
                               "%SystemDrive%" + sep + "D" + sep},
                      RootCase{"no key", false, {Kind::String, "ignored"}, ""}),
    LabelName);

TEST(DataRootErrors, BadRootValuesEndTheOperation) {
  const std::pair<Kind, std::string> cases[] = {{Kind::Other, "Invalid data type for 'Root'"},
                                                {Kind::Unreadable, "Failed to get data for 'Root'"}};
  for (const auto& [kind, message] : cases) {
    FakeRegistry registry;
    registry.CreateKey(kStoreKey);
    registry.SetValue("Root", {kind, ""});
    const RegistryDataRoot dataRoot(registry);
    EXPECT_THAT([&] { GetDataRoot(dataRoot); }, ThrowsMessage<platform::Exception>(message));
    ProjectRecord record = FullProject("x");
    EXPECT_THAT([&] { LoadProject(record, "Widget", dataRoot); }, ThrowsMessage<platform::Exception>(message));
    EXPECT_EQ(record.Get(ProjectField::Version), "") << "the values are emptied before the root is read";
    EXPECT_THAT([&] { SaveProject(record, "Widget", dataRoot); }, ThrowsMessage<platform::Exception>(message));
    EXPECT_THAT([&] { ListProjects(dataRoot); }, ThrowsMessage<platform::Exception>(message));
  }
}

TEST(DataRootErrors, AChangedValueCountsAtTheNextPath) {
  FakeRegistry registry;
  registry.CreateKey(kStoreKey);
  registry.SetString("Root", "first");
  const RegistryDataRoot dataRoot(registry);
  EXPECT_EQ(GetDataRoot(dataRoot), "first" + sep);
  registry.SetString("Root", "second");
  EXPECT_EQ(GetDataRoot(dataRoot), "second" + sep);
  registry.DeleteKey();
  EXPECT_EQ(GetDataRoot(dataRoot), platform::FolderPart(platform::ProgramPath()));
}

TEST(FixedDataRootTest, AddsTheSeparatorOnlyWhenMissing) {
  EXPECT_EQ(GetDataRoot(FixedDataRoot("data")), "data" + sep);
  EXPECT_EQ(GetDataRoot(FixedDataRoot("data" + sep)), "data" + sep);
}

// ---- clearing and loading ----

TEST(ClearProjectTest, EmptiesEverythingButTheProductName) {
  RecordingSettings settings;
  static_cast<ProjectRecord&>(settings) = FullProject("x");
  ClearProject(settings);
  ProjectRecord expected;
  expected.Set(ProjectField::ProductName, "Widget x");
  ExpectSameValues(settings, expected);
  EXPECT_EQ(settings.choiceClears, 1);
}

TEST_F(StoreTest, LoadingAnUnknownNameKeepsOnlyTheTypedName) {
  RecordingSettings settings;
  static_cast<ProjectRecord&>(settings) = FullProject("x");
  settings.Set(ProjectField::ProductName, "Typed");
  LoadProject(settings, "Typed", dataRoot_);
  ProjectRecord expected;
  expected.Set(ProjectField::ProductName, "Typed");
  ExpectSameValues(settings, expected);
  EXPECT_EQ(settings.choiceClears, 1);
}

struct LineFileCase {
  const char* label;
  const char* file;
  std::string bytes;
  std::vector<std::pair<ProjectField, std::string>> values;  // what it sets; none: file ignored
};

std::ostream& operator<<(std::ostream& out, const LineFileCase& c) { return out << c.label; }

class LoadOneFile : public StoreTest, public ::testing::WithParamInterface<LineFileCase> {};

// Each case writes one file into a folder whose other files are fine; the others must load
// whatever this one holds.
TEST_P(LoadOneFile, TakesItWhenAcceptedWhileTheOthersStillLoad) {
  const LineFileCase& c = GetParam();
  Put("P", "project.dat", "Name\r\n1.0\r\nhome\r\norder\r\nout.exe\r\n");
  Put("P", "files.dat", "a.htm\r\n");
  Put("P", "navigation.dat", "intro\r\nhome\r\n\r\nsplash\r\n");
  Put("P", "about.dat", "About");
  Put("P", c.file, c.bytes);

  ProjectRecord loaded;
  const std::vector<IgnoredFile> ignored = LoadProject(loaded, "P", dataRoot_);

  ProjectRecord expected;
  const std::string file = c.file;
  // A line file taken for nothing was passed over for its line count, and says so.
  if (file != "about.dat" && c.values.empty()) {
    ASSERT_EQ(ignored.size(), 1u);
    EXPECT_EQ(ignored[0].path, File("P", file));
    EXPECT_EQ(ignored[0].expectedLines, file == "project.dat" ? 5u : 4u);
    EXPECT_NE(ignored[0].lines, ignored[0].expectedLines);
  } else {
    EXPECT_TRUE(ignored.empty());
  }
  if (file != "project.dat") {
    for (const auto& [field, value] :
         std::initializer_list<std::pair<ProjectField, const char*>>{{ProjectField::ProductName, "Name"},
                                                                     {ProjectField::Version, "1.0"},
                                                                     {ProjectField::HomepageURL, "home"},
                                                                     {ProjectField::OrderingURL, "order"},
                                                                     {ProjectField::OutputFile, "out.exe"}})
      expected.Set(field, value);
  }
  if (file != "navigation.dat") {
    expected.Set(ProjectField::IntroPage, "intro");
    expected.Set(ProjectField::HomePage, "home");
    expected.Set(ProjectField::SplashScreen, "splash");
  }
  expected.Set(ProjectField::AboutText, "About");
  expected.AppendFile({"a.htm", "", "a.htm"});
  for (const auto& [field, value] : c.values) expected.Set(field, value);
  ExpectSameValues(loaded, expected);
}

std::vector<std::pair<ProjectField, std::string>> ProjectValues(const std::string& a, const std::string& b,
                                                                const std::string& c, const std::string& d,
                                                                const std::string& e) {
  return {{ProjectField::ProductName, a},
          {ProjectField::Version, b},
          {ProjectField::HomepageURL, c},
          {ProjectField::OrderingURL, d},
          {ProjectField::OutputFile, e}};
}

std::vector<std::pair<ProjectField, std::string>> NavigationValues(const std::string& intro, const std::string& home,
                                                                   const std::string& splash) {
  return {{ProjectField::IntroPage, intro}, {ProjectField::HomePage, home}, {ProjectField::SplashScreen, splash}};
}

INSTANTIATE_TEST_SUITE_P(
    Project, LoadOneFile,
    ::testing::Values(
        LineFileCase{"crlf", "project.dat", "A\r\nB\r\nC\r\nD\r\nE\r\n", ProjectValues("A", "B", "C", "D", "E")},
        LineFileCase{"lone cr", "project.dat", "A\rB\rC\rD\rE\r", ProjectValues("A", "B", "C", "D", "E")},
        LineFileCase{"lone lf", "project.dat", "A\nB\nC\nD\nE\n", ProjectValues("A", "B", "C", "D", "E")},
        LineFileCase{"no final break", "project.dat", "A\r\nB\r\nC\r\nD\r\nE", ProjectValues("A", "B", "C", "D", "E")},
        LineFileCase{"empty lines", "project.dat", "A\r\n\r\n\r\n\r\nE\r\n", ProjectValues("A", "", "", "", "E")},
        LineFileCase{"zero ends the text", "project.dat", "A\r\nB\r\nC\r\nD\r\nE\r\n\0F\r\n"s,
                     ProjectValues("A", "B", "C", "D", "E")},
        LineFileCase{"zero cuts a line", "project.dat", "A\r\nB\r\nC\r\nD\r\nE-\0junk\r\n"s,
                     ProjectValues("A", "B", "C", "D", "E-")},
        LineFileCase{"blanks are values", "project.dat", " \r\n  \r\nC\r\nD\r\nE\r\n",
                     ProjectValues(" ", "  ", "C", "D", "E")},
        LineFileCase{"four lines ignored", "project.dat", "A\r\nB\r\nC\r\nD\r\n", {}},
        LineFileCase{"six lines ignored", "project.dat", "A\r\nB\r\nC\r\nD\r\nE\r\nF\r\n", {}},
        LineFileCase{"zero leaves four lines", "project.dat", "A\r\nB\r\nC\r\nD\r\n\0E\r\n"s, {}},
        LineFileCase{"empty project", "project.dat", "", {}}),
    LabelName);

INSTANTIATE_TEST_SUITE_P(
    Navigation, LoadOneFile,
    ::testing::Values(
        LineFileCase{"four lines", "navigation.dat", "i\r\nh\r\n\r\ns\r\n", NavigationValues("i", "h", "s")},
        LineFileCase{"third line ignored", "navigation.dat", "i\nh\nthird\ns", NavigationValues("i", "h", "s")},
        LineFileCase{"four crlf pairs", "navigation.dat", "\r\n\r\n\r\n\r\n", NavigationValues("", "", "")},
        LineFileCase{"three lines ignored", "navigation.dat", "i\r\nh\r\n\r\n", {}},
        LineFileCase{"five lines ignored", "navigation.dat", "i\r\nh\r\n\r\ns\r\n\r\n", {}},
        LineFileCase{"empty navigation", "navigation.dat", "", {}}),
    LabelName);

INSTANTIATE_TEST_SUITE_P(
    About, LoadOneFile,
    ::testing::Values(
        LineFileCase{"breaks made crlf", "about.dat", "a\rb\nc\r\nd", {{ProjectField::AboutText, "a\r\nb\r\nc\r\nd"}}},
        LineFileCase{"final break kept", "about.dat", "a\n\n", {{ProjectField::AboutText, "a\r\n\r\n"}}},
        LineFileCase{"zero ends the text", "about.dat", "a\r\n\0b"s, {{ProjectField::AboutText, "a\r\n"}}},
        LineFileCase{"empty about", "about.dat", "", {{ProjectField::AboutText, ""}}}),
    LabelName);

TEST_F(StoreTest, FileListTakesEveryLineAndDerivesNameAndFolder) {
  const std::string deep = sep + "site" + sep + "pics" + sep + "a b.bmp";
  Put("P", "files.dat", "first.htm\r\n\r\n" + deep + "\n" + sep + "site" + sep + "\rlast.htm");
  ProjectRecord loaded;
  LoadProject(loaded, "P", dataRoot_);
  EXPECT_EQ(loaded.Files(), std::vector<ProjectFile>({{"first.htm", "", "first.htm"},
                                                      {"", "", ""},
                                                      {"a b.bmp", sep + "site" + sep + "pics" + sep, deep},
                                                      {"", sep + "site" + sep, sep + "site" + sep},
                                                      {"last.htm", "", "last.htm"}}));
}

TEST_F(StoreTest, OnlyFilesCountAsProjectFiles) {
  // A folder where a file should be is passed over like a missing file.
  fs::create_directories(File("P", "project.dat"));
  fs::create_directories(File("P", "about.dat"));
  Put("P", "files.dat", "a.htm");
  ProjectRecord loaded;
  LoadProject(loaded, "P", dataRoot_);
  ASSERT_EQ(loaded.Files().size(), 1u);
  EXPECT_EQ(loaded.Get(ProjectField::Version), "");
}

// ---- saving ----

TEST_F(StoreTest, SavingEmptyValuesWritesTheMinimalFiles) {
  SaveProject(ProjectRecord(), "Empty", dataRoot_);
  EXPECT_EQ(Bytes("Empty", "project.dat"), "\r\n\r\n\r\n\r\n\r\n");
  EXPECT_EQ(Bytes("Empty", "files.dat"), "");
  EXPECT_EQ(Bytes("Empty", "navigation.dat"), "\r\n\r\n\r\n\r\n");
  EXPECT_EQ(Bytes("Empty", "about.dat"), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder("Empty")), fs::directory_iterator()), 4);
}

TEST_F(StoreTest, SavedFilesHoldTheValuesInTheirOrder) {
  ProjectRecord record;
  record.Set(ProjectField::ProductName, "N");
  record.Set(ProjectField::Version, "V");
  record.Set(ProjectField::HomepageURL, "H");
  record.Set(ProjectField::OrderingURL, "O");
  record.Set(ProjectField::OutputFile, "X");
  record.Set(ProjectField::IntroPage, "I");
  record.Set(ProjectField::HomePage, "P");
  record.Set(ProjectField::SplashScreen, "S");
  record.Set(ProjectField::AboutText, "line\r\nlast\n");
  record.AppendFile({"shown name", "shown folder", "b.htm"});
  record.AppendFile({"", "", "a.htm"});
  SaveProject(record, "P", dataRoot_);
  EXPECT_EQ(Bytes("P", "project.dat"), "N\r\nV\r\nH\r\nO\r\nX\r\n");
  EXPECT_EQ(Bytes("P", "files.dat"), "b.htm\r\na.htm\r\n") << "paths only, in list order";
  EXPECT_EQ(Bytes("P", "navigation.dat"), "I\r\nP\r\n\r\nS\r\n");
  EXPECT_EQ(Bytes("P", "about.dat"), "line\r\nlast\n") << "byte for byte";
}

TEST_F(StoreTest, SaveThenLoadGivesEveryValueBack) {
  ProjectRecord saved = FullProject("round");
  saved.Set(ProjectField::AboutText, "one\rtwo\nthree\r\n");
  SaveProject(saved, "Widget", dataRoot_);

  ProjectRecord loaded;
  LoadProject(loaded, "Widget", dataRoot_);
  saved.Set(ProjectField::AboutText, "one\r\ntwo\r\nthree\r\n");  // lone CR and LF come back as CR LF
  ExpectSameValues(loaded, saved);
}

TEST_F(StoreTest, AnEmptyNameIsDefaultAndLineOneIsTheCurrentProductName) {
  const ProjectRecord saved = FullProject("last run");
  SaveProject(saved, "", dataRoot_);
  EXPECT_TRUE(fs::is_regular_file(File("Default", "project.dat")));

  ProjectRecord loaded;
  loaded.Set(ProjectField::ProductName, "typed");
  LoadProject(loaded, "", dataRoot_);
  EXPECT_EQ(loaded.Get(ProjectField::ProductName), "Widget last run");
  ProjectRecord viaName;
  LoadProject(viaName, "Default", dataRoot_);
  ExpectSameValues(viaName, saved);
}

TEST_F(StoreTest, SavingReplacesEveryFileWhole) {
  SaveProject(FullProject("a long first version of the values"), "P", dataRoot_);
  const ProjectRecord second = FullProject("b");
  SaveProject(second, "P", dataRoot_);
  ProjectRecord loaded;
  LoadProject(loaded, "P", dataRoot_);
  ExpectSameValues(loaded, second);
}

TEST_F(StoreTest, AProductFolderThatCannotBeCreatedFailsOnProjectDat) {
  // The data root itself is missing: only one folder level is ever created.
  registry_.SetString("Root", dir_ / "missing");
  const std::string expected = dir_ / "missing" + sep + "Default" + sep + "project.dat";
  EXPECT_THAT([&] { SaveProject(FullProject("x"), "", dataRoot_); },
              ThrowsMessage<platform::Exception>("Cannot create file " + expected));
  EXPECT_FALSE(fs::exists(dir_ / "missing"));

  // A name with a separator addresses a deeper folder, again one level only.
  registry_.SetString("Root", dir_.Path().string());
  EXPECT_THAT([&] { SaveProject(FullProject("x"), "Sub" + sep + "P", dataRoot_); },
              ThrowsMessage<platform::Exception>("Cannot create file " + File("Sub" + sep + "P", "project.dat")));
  fs::create_directory(Folder("Sub"));
  SaveProject(FullProject("x"), "Sub" + sep + "P", dataRoot_);
  EXPECT_TRUE(fs::is_regular_file(File("Sub" + sep + "P", "navigation.dat")));
}

TEST_F(StoreTest, AFailedSaveLeavesEveryFileWhole) {
  const char* const files[] = {"project.dat", "files.dat", "navigation.dat", "about.dat"};
  // The bytes of the old and of the new version of each file.
  SaveProject(FullProject("new"), "New", dataRoot_);
  SaveProject(FullProject("old"), "Old", dataRoot_);

  for (int failing = 0; failing < 4; ++failing) {
    SCOPED_TRACE(files[failing]);
    SaveProject(FullProject("old"), "P", dataRoot_);
    // The disk fills one byte into the failing file.
    std::int64_t budget = 1;
    for (int i = 0; i < failing; ++i) budget += static_cast<std::int64_t>(Bytes("New", files[i]).size());
    {
      const WriteFault fault(budget);
      EXPECT_THAT([&] { SaveProject(FullProject("new"), "P", dataRoot_); },
                  ThrowsMessage<platform::Exception>("Stream write error"));
    }
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Bytes("P", files[i]), Bytes(i < failing ? "New" : "Old", files[i])) << files[i];
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder("P")), fs::directory_iterator()), 4)
        << "no temporary file left";
  }
}

// A read-only product file is not replaced, on POSIX as on Windows: the save stops there with
// the platform's message; the files before it are new, that file and those after it old.
TEST_F(StoreTest, AReadOnlyFileStopsTheSaveAndStaysAsItWas) {
  SaveProject(FullProject("new"), "New", dataRoot_);
  SaveProject(FullProject("old"), "P", dataRoot_);
  const std::string locked = File("P", "files.dat");
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_THAT([&] { SaveProject(FullProject("new"), "P", dataRoot_); },
              ThrowsMessage<platform::Exception>("Cannot create file " + locked));
  fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
  SaveProject(FullProject("old"), "Old", dataRoot_);
  EXPECT_EQ(Bytes("P", "project.dat"), Bytes("New", "project.dat"));
  for (const char* file : {"files.dat", "navigation.dat", "about.dat"}) EXPECT_EQ(Bytes("P", file), Bytes("Old", file));
}

TEST_F(StoreTest, AFailedFirstSaveLeavesNoFileAtAll) {
  {
    const WriteFault fault(3);
    EXPECT_THAT([&] { SaveProject(FullProject("x"), "P", dataRoot_); },
                ThrowsMessage<platform::Exception>("Stream write error"));
  }
  EXPECT_TRUE(fs::is_directory(Folder("P")));
  EXPECT_TRUE(fs::is_empty(Folder("P"))) << "no project.dat cut short, no temporary file";
  ProjectRecord loaded;
  LoadProject(loaded, "P", dataRoot_);
  ExpectSameValues(loaded, ProjectRecord());
}

// ---- listing ----

TEST_F(StoreTest, ListProjectsFindsFoldersByTheirNavigationFile) {
  SaveProject(FullProject("x"), "", dataRoot_);        // Default
  Put("Alpha", "navigation.dat", "\r\n\r\n\r\n\r\n");  // no project.dat: still a product
  Put("Alpha", "files.dat", "");
  Put("Beta Two", "navigation.dat", "");                     // any content
  Put("Gamma", "project.dat", "a\r\nb\r\nc\r\nd\r\ne\r\n");  // no navigation.dat
  fs::create_directories(File("Delta", "navigation.dat"));   // a folder of that name
  fs::create_directories(Folder("Empty"));
  WriteFileBytes(dir_ / "navigation.dat", "");  // a file in the root is no product
  WriteFileBytes(dir_ / "file.dat", "");

  std::vector<std::string> inFileSystemOrder;
  for (const auto& entry : fs::directory_iterator(dir_.Path())) {
    const std::string name = entry.path().filename().string();
    if (name == "Default" || name == "Alpha" || name == "Beta Two") inFileSystemOrder.push_back(name);
  }
  EXPECT_EQ(ListProjects(dataRoot_), inFileSystemOrder) << "the file system's order, unsorted";
}

TEST_F(StoreTest, ListProjectsOfAMissingOrEmptyRootIsEmpty) {
  EXPECT_TRUE(ListProjects(dataRoot_).empty());
  registry_.SetString("Root", dir_ / "missing");
  EXPECT_TRUE(ListProjects(dataRoot_).empty());
}

}  // namespace
