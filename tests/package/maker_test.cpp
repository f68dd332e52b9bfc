// TMaker writes a Leafbook exact to the byte, reports progress before each file, and on any
// failure leaves the previous Leafbook as it was, with no temporary file behind.

#include "package/Maker_U1.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "package/leafbook_format.h"
#include "package/leafbook_reader.h"
#include "package/payloads.h"
#include "platform/errors.h"
#include "tests/package/package_fixture.h"
#include "tests/support/corpus.h"

using namespace package;
using namespace project;

namespace {

using ::testing::ThrowsMessage;

namespace fs = std::filesystem;
using package::HeaderText;

// Makes `folder` the working directory while it exists, so that paths can be short and known.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
  ~WorkingDirectory() { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

Bytes BytesAt(const Bytes& bytes, std::size_t offset, std::size_t size) {
  return Bytes(bytes.data() + offset, bytes.data() + offset + size);
}

std::string TextAt(const Bytes& bytes, std::size_t offset, std::size_t size) {
  return ToText(BytesAt(bytes, offset, size));
}

using MakerTest = PackageTest;

// Two files and the About text "Hello": every field where the format puts it.
TEST_F(MakerTest, WorkedLayoutToTheByte) {
  WorkingDirectory inside(dir_.Path());
  fs::create_directory("Pages");
  const Bytes page = corpus::HtmlText(3000);
  const Bytes logo = corpus::Bitmap24(12, 9);
  AddFile("Pages/index.shtml", page);
  AddFile("Pages/logo-1.bmp", logo);
  host_.settings.Set(ProjectField::AboutText, "Hello");
  host_.settings.Set(ProjectField::ProductName, "Field Guide");
  host_.settings.Set(ProjectField::HomePage, "Pages/index.shtml");

  const Bytes file = Build({"Pages/index.shtml", "Pages/logo-1.bmp"});
  const std::size_t stubSize = stub_.size();
  ASSERT_EQ(BytesAt(file, 0, stubSize), stub_);
  const Bytes book(file.begin() + static_cast<std::ptrdiff_t>(stubSize), file.end());

  EXPECT_EQ(Int32At(book, 0), 2);                                             // FileCount
  EXPECT_EQ(TextAt(book, 4, 8), std::string("Vellora\0", 8));                 // BrandName
  EXPECT_EQ(TextAt(book, 769, 12), std::string("Field Guide\0", 12));         // ProductName
  EXPECT_EQ(TextAt(book, 7423, 18), std::string("Pages/index.shtml\0", 18));  // HomePage
  EXPECT_EQ(book[13567], 1);                                                  // HeaderFlag
  EXPECT_EQ(Int32At(book, 13568), 5);                                         // AboutLength
  EXPECT_EQ(TextAt(book, 13572, 5), "Hello");

  const Bytes pagePayload = PayloadOf(page);
  EXPECT_EQ(Int32At(book, 13577), static_cast<std::int32_t>(pagePayload.size()));  // PayloadLength
  EXPECT_EQ(Int32At(book, 13581), 17);                                             // PathLength
  EXPECT_EQ(TextAt(book, 13585, 17), "Pages/index.shtml");
  EXPECT_EQ(book[13602], 0);  // EntryFlag
  EXPECT_EQ(BytesAt(book, 13603, pagePayload.size()), pagePayload);

  const std::size_t second = 13603 + pagePayload.size();
  const Bytes logoPayload = PayloadOf(logo);
  EXPECT_EQ(Int32At(book, second), static_cast<std::int32_t>(logoPayload.size()));
  EXPECT_EQ(Int32At(book, second + 4), 16);
  EXPECT_EQ(TextAt(book, second + 8, 16), "Pages/logo-1.bmp");
  EXPECT_EQ(book[second + 24], 0);
  EXPECT_EQ(BytesAt(book, second + 25, logoPayload.size()), logoPayload);

  const std::size_t trailer = second + 25 + logoPayload.size();
  EXPECT_EQ(Int32At(book, trailer), static_cast<std::int32_t>(trailer));  // AppendedLength
  EXPECT_EQ(BytesAt(book, trailer + 4, 4), (Bytes{0x2E, 0x22, 0x6B, 0x3D}));
  EXPECT_EQ(book.size(), trailer + 8);
  // The viewer's way back to the header: size - 8 - AppendedLength is the stub's size.
  EXPECT_EQ(file.size() - 8 - static_cast<std::size_t>(Int32At(file, file.size() - 8)), stubSize);
}

TEST_F(MakerTest, NoFilesGiveAHeaderAndATrailerOnly) {
  for (const std::string about : {"", "Line one\r\nLine two"}) {
    host_.settings.Set(ProjectField::AboutText, about);
    host_.events.clear();
    const Bytes file = Build({});
    const std::size_t appended = 13572 + about.size();
    ASSERT_EQ(file.size(), stub_.size() + appended + 8);
    EXPECT_EQ(Int32At(file, stub_.size()), 0);
    EXPECT_EQ(Int32At(file, stub_.size() + 13568), static_cast<std::int32_t>(about.size()));
    EXPECT_EQ(Int32At(file, file.size() - 8), static_cast<std::int32_t>(appended));
    // No file: neither messages nor progress.
    EXPECT_EQ(host_.events, (std::vector<std::string>{"brand Name", "brand Homepage", "brand Info"}));
  }
}

// One value of a fixed field and what the field must hold before its zero padding.
struct FixedFieldCase {
  const char* label;
  HeaderText field;
  std::string value;
  std::string stored;
  friend void PrintTo(const FixedFieldCase& test, std::ostream* out) { *out << test.label; }
};

class FixedFields : public PackageTest, public testing::WithParamInterface<FixedFieldCase> {};

void SetHeaderValue(RecordingHost& host, HeaderText field, const std::string& value) {
  switch (field) {
    case HeaderText::BrandName:
      host.brandName = value;
      break;
    case HeaderText::BrandHomepage:
      host.brandHomepage = value;
      break;
    case HeaderText::BrandInfo:
      host.brandInfo = value;
      break;
    case HeaderText::ProductName:
      host.settings.Set(ProjectField::ProductName, value);
      break;
    case HeaderText::Version:
      host.settings.Set(ProjectField::Version, value);
      break;
    case HeaderText::HomepageURL:
      host.settings.Set(ProjectField::HomepageURL, value);
      break;
    case HeaderText::OrderingURL:
      host.settings.Set(ProjectField::OrderingURL, value);
      break;
    case HeaderText::IntroPage:
      host.settings.Set(ProjectField::IntroPage, value);
      break;
    case HeaderText::HomePage:
      host.settings.Set(ProjectField::HomePage, value);
      break;
    case HeaderText::ReservedField:
      break;
    case HeaderText::SplashScreen:
      host.settings.Set(ProjectField::SplashScreen, value);
      break;
  }
}

TEST_P(FixedFields, HoldTheTextCutToWidthLessOneThenZeros) {
  const FixedFieldCase& test = GetParam();
  host_.brandName = host_.brandHomepage = host_.brandInfo = "";
  SetHeaderValue(host_, test.field, test.value);
  // Whatever the settings hold, the reserved field stays zero.
  host_.settings.Set(ProjectField::OutputFile, std::string(3000, 'o'));
  const Bytes file = Build({});

  for (const package::HeaderTextField& field : package::kHeaderTextFields) {
    std::string expected(static_cast<std::size_t>(field.width), '\0');
    if (field.text == test.field) expected.replace(0, test.stored.size(), test.stored);
    EXPECT_EQ(TextAt(file, stub_.size() + static_cast<std::size_t>(field.offset), expected.size()), expected)
        << field.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, FixedFields,
    testing::Values(
        FixedFieldCase{"ProductName254", HeaderText::ProductName, std::string(254, 'p'), std::string(254, 'p')},
        FixedFieldCase{"ProductName255", HeaderText::ProductName, std::string(255, 'p'), std::string(254, 'p')},
        FixedFieldCase{"Version2000", HeaderText::Version, std::string(2000, 'v'), std::string(254, 'v')},
        FixedFieldCase{"BrandName255", HeaderText::BrandName, std::string(255, 'b'), std::string(254, 'b')},
        FixedFieldCase{"BrandHomepage254", HeaderText::BrandHomepage, std::string(254, 'h'), std::string(254, 'h')},
        FixedFieldCase{"BrandInfo255", HeaderText::BrandInfo, std::string(255, 'i'), std::string(254, 'i')},
        FixedFieldCase{"HomepageURL2047", HeaderText::HomepageURL, std::string(2047, 'u'), std::string(2047, 'u')},
        FixedFieldCase{"OrderingURL2048", HeaderText::OrderingURL, std::string(2048, 'o'), std::string(2047, 'o')},
        FixedFieldCase{"SplashScreen3000", HeaderText::SplashScreen, std::string(3000, 's'), std::string(2047, 's')},
        FixedFieldCase{"IntroPageEmpty", HeaderText::IntroPage, "", ""},
        FixedFieldCase{"HomePageBlank", HeaderText::HomePage, " ", " "},
        FixedFieldCase{"ProductNameEndsAtZero", HeaderText::ProductName, std::string("Atlas\0 Pro", 10), "Atlas"},
        FixedFieldCase{"VersionAnsi", HeaderText::Version, "2.0 \xE9t\xE9", "2.0 \xE9t\xE9"}),
    [](const testing::TestParamInfo<FixedFieldCase>& param) { return std::string(param.param.label); });

TEST_F(MakerTest, ValuesAreReadWhenTheHeaderIsWrittenNotAtConstruction) {
  host_.settings.Set(ProjectField::ProductName, "Before");
  host_.brandName = "Brand before";
  TMaker maker(stubPath_, {}, OutputPath(), host_);
  host_.settings.Set(ProjectField::ProductName, "After");
  host_.brandName = "Brand after";
  EXPECT_TRUE(host_.events.empty());
  maker.Build();

  package::FileSource source(OutputPath());
  package::LeafbookReader reader(source, OutputPath());
  EXPECT_EQ(reader.Header().Text(HeaderText::ProductName), "After");
  EXPECT_EQ(reader.Header().Text(HeaderText::BrandName), "Brand after");
}

// Before each file the host processes messages, then shows i / n * 100 rounded half to even.
TEST_F(MakerTest, ProgressBeforeEachFile) {
  const std::string path = AddFile("page.htm", ToBytes("<p>page</p>"));
  const std::vector<std::pair<std::size_t, std::vector<int>>> table = {
      {1, {0}},
      {3, {0, 33, 67}},
      {4, {0, 25, 50, 75}},
      {8, {0, 12, 25, 38, 50, 62, 75, 88}},
  };
  for (const auto& [count, positions] : table) {
    host_.events.clear();
    Build(std::vector<std::string>(count, path));
    std::vector<std::string> expected = {"brand Name", "brand Homepage", "brand Info"};
    for (int position : positions) {
      expected.emplace_back("messages");
      expected.push_back("progress " + std::to_string(position));
    }
    EXPECT_EQ(host_.events, expected) << count << " files";
  }
}

// Repeated, empty and non-ASCII paths are packed as listed, each path as its bytes.
TEST_F(MakerTest, EntriesFollowTheListAsGiven) {
  const Bytes page = corpus::HtmlText(700);
  const std::string pagePath = AddFile("index.htm", page);
  const std::string emptyPath = AddFile("empty.txt", {});
  const std::string ansiPath = AddFile("caf\xE9 \xA3.htm", ToBytes("ANSI name"));
  const std::vector<std::string> list = {pagePath, emptyPath, ansiPath, pagePath};
  Build(list);

  package::FileSource source(OutputPath());
  package::LeafbookReader reader(source, OutputPath());
  ASSERT_EQ(reader.Entries().size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(reader.Entries()[i].Path, list[i]);
  EXPECT_EQ(reader.ReadPayload(0), PayloadOf(page));
  EXPECT_EQ(reader.ReadPayload(1), (Bytes{0xC6, 0x00, 0x00, 0x00, 0x00, 0x00}));  // an empty file's payload
  EXPECT_EQ(reader.Extract(2), ToBytes("ANSI name"));
  EXPECT_EQ(reader.ReadPayload(3), reader.ReadPayload(0));
}

TEST_F(MakerTest, BuildingAgainReplacesTheFirstLeafbookCompletely) {
  const std::string big = AddFile("big.bin", corpus::RandomBytes(50000));
  const std::string small = AddFile("small.htm", ToBytes("<p>small</p>"));
  host_.settings.Set(ProjectField::AboutText, std::string(5000, 'a'));
  Build({big, small, big});

  host_.settings.Set(ProjectField::AboutText, "short");
  const Bytes second = Build({small});
  EXPECT_EQ(second, Build({small}, "fresh.exe"));
  EXPECT_EQ(FolderListing(),
            (std::vector<std::string>{"big.bin", "book.exe", "extractor.sys", "fresh.exe", "small.htm"}));
}

// Workers compressing ahead change nothing in the Leafbook, nor in what the host is told.
TEST_F(MakerTest, SeveralJobsBuildTheSameLeafbook) {
  std::vector<std::string> files;
  for (int i = 0; i < 23; ++i) {
    const auto size = static_cast<std::size_t>(i * 997 % 20000);
    files.push_back(AddFile("file" + std::to_string(i) + ".bin",
                            i % 3 == 0 ? corpus::RandomBytes(size, static_cast<std::uint64_t>(i))
                                       : corpus::HtmlText(size, static_cast<std::uint64_t>(i))));
  }
  files.push_back(files[4]);
  const Bytes oneJob = Build(files, "one.exe");
  const auto oneJobEvents = host_.events;
  for (unsigned jobs : {2u, 3u, 8u}) {
    host_.events.clear();
    host_.jobs = jobs;
    EXPECT_EQ(Build(files, "many.exe"), oneJob) << jobs << " jobs";
    EXPECT_EQ(host_.events, oneJobEvents) << jobs << " jobs";
  }
}

// However small the budget for files loaded ahead, the file due next is always made, and every
// payload is the one a single thread makes.
TEST_F(MakerTest, PayloadsMadeAheadWithinAByteBudgetAreThoseOfOneThread) {
  std::vector<std::string> files;
  files.reserve(9);
  for (int i = 0; i < 9; ++i)
    files.push_back(
        AddFile("p" + std::to_string(i) + ".htm", corpus::HtmlText(1000 + 700 * static_cast<std::size_t>(i))));
  for (const std::int64_t budget : {std::int64_t{1}, std::int64_t{4000}, std::int64_t{1} << 30}) {
    ParallelPayloads ahead(files, 3, 6, budget);
    for (std::size_t i = 0; i < files.size(); ++i) {
      const auto payload = ahead.Take(i);
      const auto expected = MakePayload(files[i]);
      ASSERT_EQ(payload->Size(), expected->Size()) << "file " << i << ", budget " << budget;
      EXPECT_EQ(std::memcmp(payload->Memory(), expected->Memory(), static_cast<std::size_t>(payload->Size())), 0);
    }
  }
}

// An error of a file compressed ahead is raised when the builder reaches that file.
TEST_F(MakerTest, SeveralJobsReportAFailingFileAsOneJobDoes) {
  std::vector<std::string> files;
  files.reserve(11);
  for (int i = 0; i < 10; ++i)
    files.push_back(AddFile("f" + std::to_string(i) + ".htm", corpus::HtmlText(3000, static_cast<std::uint64_t>(i))));
  const std::string missing = dir_ / "missing.htm";
  files.insert(files.begin() + 6, missing);
  WriteFileBytes(OutputPath(), "previous");
  host_.jobs = 4;
  EXPECT_THAT([&] { Build(files); }, ThrowsMessage<platform::EFOpenError>("Cannot open file " + missing));
  EXPECT_EQ(ToText(ReadFileBytes(OutputPath())), "previous");
  EXPECT_EQ(std::count(host_.events.begin(), host_.events.end(), "messages"), 7);  // stopped at the seventh file
}

// An output that may not be replaced (read-only; on Windows also in use) is found before
// anything else: before the stub is opened, a brand string fetched or a file compressed, and
// with the output's own message even when the stub and a file are missing too. The output
// stays as it was, read-only too.
TEST_F(MakerTest, AnOutputThatMayNotBeReplacedIsFoundFirst) {
  WriteFileBytes(OutputPath(), "the last Leafbook");
  const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(OutputPath(), readOnly);
  stubPath_ = dir_ / "missing-extractor.sys";
  const std::vector<std::string> files = {AddFile("a.htm", ToBytes("a")), dir_ / "missing.htm"};
  try {
    Build(files);
    ADD_FAILURE() << "no error";
  } catch (const platform::EFCreateError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file " + OutputPath());
  }
  EXPECT_EQ(host_.events, std::vector<std::string>());
  EXPECT_EQ(fs::status(OutputPath()).permissions() & fs::perms::owner_write, fs::perms::none);
  fs::permissions(OutputPath(), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(ToText(ReadFileBytes(OutputPath())), "the last Leafbook");
  EXPECT_EQ(FolderListing(), (std::vector<std::string>{"a.htm", "book.exe", "extractor.sys"}));
}

// Each failure: its message, the previous Leafbook byte for byte, and no temporary file left.
class MakerFailures;

struct FailureCase {
  const char* label;
  // Prepares the failure; returns the paths to pack and the expected message.
  std::function<std::pair<std::vector<std::string>, std::string>(MakerFailures&)> arrange;
  std::string output = "book.exe";
  friend void PrintTo(const FailureCase& test, std::ostream* out) { *out << test.label; }
};

class MakerFailures : public PackageTest, public testing::WithParamInterface<FailureCase> {
 public:
  std::string In(const std::string& name) const { return dir_ / name; }
  std::string Add(const std::string& name, const Bytes& content) { return AddFile(name, content); }
  // A file whose size says `size` bytes, without writing them (a sparse file).
  std::string AddHuge(const std::string& name, std::uintmax_t size) {
    std::string path = Add(name, ToBytes("x"));
    fs::resize_file(path, size);
    return path;
  }
  void UseStub(const std::string& path) { stubPath_ = path; }
  RecordingHost& Host() { return host_; }
};

TEST_P(MakerFailures, KeepThePreviousLeafbookAndLeaveNoTemporaryFile) {
  const FailureCase& test = GetParam();
  const Bytes previous = ToBytes("the author's good Leafbook");
  WriteFileBytes(OutputPath(), ToText(previous));
  const auto [files, message] = test.arrange(*this);
  const std::vector<std::string> before = FolderListing();

  const auto build = [&, &paths = files] { Build(paths, test.output); };
  EXPECT_THAT(build, ThrowsMessage<platform::Exception>(message));
  platform::testing::SetReadFault(-1);
  platform::testing::SetWriteFault(-1);
  EXPECT_EQ(ReadFileBytes(OutputPath()), previous);
  for (const std::string& name : FolderListing()) {
    EXPECT_NE(std::find(before.begin(), before.end(), name), before.end()) << name << " was left behind";
  }
}

using Arranged = std::pair<std::vector<std::string>, std::string>;
const std::string kTooLarge = " is too large: a Leafbook holds files below 2 GB";

INSTANTIATE_TEST_SUITE_P(
    Table, MakerFailures,
    testing::Values(FailureCase{"OutputFolderMissing",
                                [](MakerFailures& test) {
                                  return Arranged{{}, "Cannot create file " + test.In("missing/book.exe")};
                                },
                                "missing/book.exe"},
                    FailureCase{"OutputIsAFolder",
                                [](MakerFailures& test) {
                                  fs::create_directory(test.In("folder.exe"));
                                  return Arranged{{}, "Cannot create file " + test.In("folder.exe")};
                                },
                                "folder.exe"},
                    FailureCase{"StubMissing",
                                [](MakerFailures& test) {
                                  test.UseStub(test.In("no-extractor.sys"));
                                  return Arranged{{}, "Cannot open file " + test.In("no-extractor.sys")};
                                }},
                    FailureCase{"StubUnreadable",
                                [](MakerFailures&) {
                                  platform::testing::SetReadFault(700);
                                  return Arranged{{}, "Stream read error"};
                                }},
                    FailureCase{"FileRemovedAfterListing",
                                [](MakerFailures& test) {
                                  const std::string first = test.Add("a.htm", ToBytes("first"));
                                  const std::string second = test.Add("b.htm", ToBytes("second"));
                                  test.Host().beforeFile = [second](std::size_t index) {
                                    if (index == 1) fs::remove(second);
                                  };
                                  return Arranged{{first, second}, "Cannot open file " + second};
                                }},
                    FailureCase{"FileUnreadable",
                                [](MakerFailures& test) {
                                  const std::string first = test.Add("a.htm", ToBytes("first"));
                                  const std::string second = test.Add("b.bin", corpus::RandomBytes(10000));
                                  test.Host().beforeFile = [](std::size_t index) {
                                    if (index == 1) platform::testing::SetReadFault(100);
                                  };
                                  return Arranged{{first, second}, "Stream read error"};
                                }},
                    FailureCase{"DiskFull",
                                [](MakerFailures& test) {
                                  const std::string page = test.Add("a.htm", corpus::HtmlText(20000));
                                  platform::testing::SetWriteFault(15000);
                                  return Arranged{{page}, "Stream write error"};
                                }},
                    FailureCase{"FileOf2GiB",
                                [](MakerFailures& test) {
                                  const std::string page = test.Add("a.htm", ToBytes("first"));
                                  const std::string huge = test.AddHuge("huge.bin", std::uintmax_t{1} << 31);
                                  return Arranged{{page, huge}, "File " + huge + kTooLarge};
                                }},
                    FailureCase{"FileOf4GiBAndABit",
                                [](MakerFailures& test) {
                                  const std::string huge = test.AddHuge("huge.bin", (std::uintmax_t{1} << 32) + 5);
                                  return Arranged{{huge}, "File " + huge + kTooLarge};
                                }},
                    FailureCase{"StubOf2GiB",
                                [](MakerFailures& test) {
                                  const std::string huge = test.AddHuge("huge.sys", std::uintmax_t{1} << 31);
                                  test.UseStub(huge);
                                  return Arranged{{}, "File " + huge + kTooLarge};
                                }}),
    [](const testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.label); });

}  // namespace
