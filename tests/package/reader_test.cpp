// The strict reader: Leafbooks that TMaker builds read back exactly, and every kind of damage
// is reported as such, never read past the end of the file.

#include "package/leafbook_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "package/leafbook_format.h"
#include "platform/errors.h"
#include "tests/package/package_fixture.h"
#include "tests/support/corpus.h"

using namespace package;
using namespace project;

namespace {

using ::testing::ThrowsMessage;

using package::Damage;
using package::ELeafbookDamaged;
using package::HeaderText;
using package::LeafbookReader;
using package::MemorySource;

struct RoundTripCase {
  const char* label;
  std::vector<std::pair<std::string, Bytes>> files;
  friend void PrintTo(const RoundTripCase& test, std::ostream* out) { *out << test.label; }
};

class ReaderRoundTrip : public PackageTest, public testing::WithParamInterface<RoundTripCase> {};

TEST_P(ReaderRoundTrip, GivesBackWhatWasPacked) {
  host_.settings.Set(ProjectField::ProductName, "Field Guide");
  host_.settings.Set(ProjectField::Version, "2.1");
  host_.settings.Set(ProjectField::HomepageURL, "https://www.example.com/guide/");
  host_.settings.Set(ProjectField::SplashScreen, std::string(3000, 's'));
  host_.settings.Set(ProjectField::AboutText, "Field Guide\r\nEverything about fields");
  std::vector<std::string> paths;
  for (const auto& [name, content] : GetParam().files) paths.push_back(AddFile(name, content));
  Build(paths);

  package::FileSource source(OutputPath());
  LeafbookReader reader(source, OutputPath());
  EXPECT_EQ(reader.StubSize(), static_cast<std::int64_t>(stub_.size()));
  const package::LeafbookHeader& header = reader.Header();
  EXPECT_EQ(header.FileCount, static_cast<std::int32_t>(paths.size()));
  EXPECT_EQ(header.Text(HeaderText::BrandName), "Vellora");
  EXPECT_EQ(header.Text(HeaderText::ProductName), "Field Guide");
  EXPECT_EQ(header.Text(HeaderText::HomepageURL), "https://www.example.com/guide/");
  EXPECT_EQ(header.Text(HeaderText::OrderingURL), "");
  EXPECT_EQ(header.Text(HeaderText::SplashScreen), std::string(2047, 's'));
  EXPECT_EQ(header.AboutText, "Field Guide\r\nEverything about fields");
  ASSERT_EQ(reader.Entries().size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(reader.Entries()[i].Path, paths[i]);
    EXPECT_EQ(reader.Extract(i), GetParam().files[i].second) << paths[i];
  }
}

RoundTripCase BoundarySizes() {
  RoundTripCase test{"BoundarySizes", {}};
  for (std::size_t size : {1, 2, 59, 60, 61, 118, 119, 4095, 4096, 4097}) {
    test.files.emplace_back("size" + std::to_string(size) + ".bin", corpus::ExecutableLike(size, size));
  }
  return test;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReaderRoundTrip,
                         testing::Values(RoundTripCase{"NoFiles", {}},
                                         RoundTripCase{"OneEmptyFile", {{"empty.htm", {}}}},
                                         RoundTripCase{"MixedSite",
                                                       {{"index.htm", corpus::HtmlText(20000)},
                                                        {"photo.bmp", corpus::Bitmap24(64, 48)},
                                                        {"noise.bin", corpus::RandomBytes(5000)},
                                                        {"run.txt", corpus::Run(200)},
                                                        {"tool.dll", corpus::ExecutableLike(70000)}}},
                                         BoundarySizes()),
                         [](const testing::TestParamInfo<RoundTripCase>& param) {
                           return std::string(param.param.label);
                         });

// Where things are in the pristine Leafbook that the damage cases start from.
struct Layout {
  std::size_t stub = 0;          // stub size: the header's first byte
  std::size_t entries[2] = {};   // file offsets of the two entries
  std::size_t payloads[2] = {};  // file offsets of their payloads
  std::size_t payloadLengths[2] = {};
  std::size_t trailer = 0;  // file offset of AppendedLength
};

void PutInt32(Bytes& file, std::size_t offset, std::int32_t value) { package::StoreInt32(file.data() + offset, value); }

struct DamageCase {
  const char* label;
  std::function<void(Bytes& file, const Layout& at)> damage;
  Damage expected;
  friend void PrintTo(const DamageCase& test, std::ostream* out) { *out << test.label; }
};

class ReaderDamage : public PackageTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(ReaderDamage, IsReportedAsItsKind) {
  host_.settings.Set(ProjectField::AboutText, "About this book");
  Bytes file = Build({AddFile("a.htm", corpus::HtmlText(400)), AddFile("b.bin", corpus::RandomBytes(300))});
  Layout at;
  {
    MemorySource pristine(file);
    LeafbookReader reader(pristine, "pristine");
    at.stub = static_cast<std::size_t>(reader.StubSize());
    for (std::size_t i = 0; i < 2; ++i) {
      at.entries[i] = static_cast<std::size_t>(reader.Entries()[i].Offset);
      at.payloads[i] = static_cast<std::size_t>(reader.Entries()[i].PayloadOffset);
      at.payloadLengths[i] = static_cast<std::size_t>(reader.Entries()[i].PayloadLength);
    }
    at.trailer = file.size() - 8;
  }
  GetParam().damage(file, at);

  try {
    MemorySource source(file);
    LeafbookReader reader(source, "book.exe");
    for (std::size_t i = 0; i < reader.Entries().size(); ++i) reader.Extract(i);
    ADD_FAILURE() << "no damage found";
  } catch (const ELeafbookDamaged& error) {
    EXPECT_EQ(error.Kind(), GetParam().expected) << error.what();
    EXPECT_EQ(std::string(error.what()).rfind("book.exe ", 0), 0u) << error.what();
  }
}

constexpr std::size_t kProductName = 769;
constexpr std::size_t kReserved = 9471;

void Cut(Bytes& file, std::size_t from, std::size_t to) {
  file.erase(file.begin() + static_cast<std::ptrdiff_t>(from), file.begin() + static_cast<std::ptrdiff_t>(to));
}

// Removes a piece before the trailer but keeps the trailer, as a careless tool might.
void CutKeepingTrailer(Bytes& file, std::size_t from, std::size_t count) { Cut(file, from, from + count); }

INSTANTIATE_TEST_SUITE_P(
    Table, ReaderDamage,
    testing::Values(
        DamageCase{"Empty", [](Bytes& f, const Layout&) { f.clear(); }, Damage::NotALeafbook},
        DamageCase{"SevenBytes", [](Bytes& f, const Layout& at) { Cut(f, 0, at.trailer + 1); }, Damage::NotALeafbook},
        DamageCase{"WrongMagic", [](Bytes& f, const Layout&) { f.back() ^= 0x01; }, Damage::NotALeafbook},
        DamageCase{"CutInTrailer", [](Bytes& f, const Layout&) { f.resize(f.size() - 3); }, Damage::NotALeafbook},
        DamageCase{"CutInEntry", [](Bytes& f, const Layout& at) { f.resize(at.payloads[1] + 10); }, Damage::NotALeafbook},
        DamageCase{"CutInHeader", [](Bytes& f, const Layout& at) { f.resize(at.stub + 5000); }, Damage::NotALeafbook},
        DamageCase{"OnlyTheTrailer", [](Bytes& f, const Layout& at) { Cut(f, 0, at.trailer); }, Damage::Truncated},
        DamageCase{"CutMoreThanTheStub", [](Bytes& f, const Layout& at) { CutKeepingTrailer(f, at.stub + 100, at.stub + 1); },
                   Damage::Truncated},
        DamageCase{"CutLessThanTheStub", [](Bytes& f, const Layout& at) { CutKeepingTrailer(f, at.payloads[1], 40); },
                   Damage::BadHeader},
        DamageCase{"AppendedLengthNegative", [](Bytes& f, const Layout& at) { PutInt32(f, at.trailer, -1); },
                   Damage::BadHeader},
        DamageCase{"AppendedLengthTooShort", [](Bytes& f, const Layout& at) { PutInt32(f, at.trailer, 13571); },
                   Damage::BadHeader},
        DamageCase{"AppendedLengthPastTheStart",
                   [](Bytes& f, const Layout& at) { PutInt32(f, at.trailer, static_cast<std::int32_t>(at.trailer + 1)); },
                   Damage::Truncated},
        DamageCase{"AppendedLengthHuge", [](Bytes& f, const Layout& at) { PutInt32(f, at.trailer, INT32_MAX); },
                   Damage::Truncated},
        DamageCase{"FileCountNegative", [](Bytes& f, const Layout& at) { PutInt32(f, at.stub, -2); }, Damage::BadHeader},
        DamageCase{"FileCountHuge", [](Bytes& f, const Layout& at) { PutInt32(f, at.stub, INT32_MAX); }, Damage::BadHeader},
        DamageCase{"FileCountOneMore", [](Bytes& f, const Layout& at) { PutInt32(f, at.stub, 3); }, Damage::BadEntry},
        DamageCase{"FileCountOneLess", [](Bytes& f, const Layout& at) { PutInt32(f, at.stub, 1); }, Damage::BadEntry},
        DamageCase{"TextWithoutZero",
                   [](Bytes& f, const Layout& at) { std::fill_n(f.begin() + at.stub + kProductName, 255, 'x'); },
                   Damage::BadHeader},
        DamageCase{"BytesAfterTheZero", [](Bytes& f, const Layout& at) { f[at.stub + kProductName + 200] = 'x'; },
                   Damage::BadHeader},
        DamageCase{"ReservedNotZero", [](Bytes& f, const Layout& at) { f[at.stub + kReserved] = 'r'; }, Damage::BadHeader},
        DamageCase{"HeaderFlagZero", [](Bytes& f, const Layout& at) { f[at.stub + 13567] = 0; }, Damage::BadHeader},
        DamageCase{"AboutLengthNegative", [](Bytes& f, const Layout& at) { PutInt32(f, at.stub + 13568, -15); },
                   Damage::BadHeader},
        DamageCase{"AboutLengthPastTheEnd", [](Bytes& f, const Layout& at) { PutInt32(f, at.stub + 13568, INT32_MAX); },
                   Damage::BadHeader},
        DamageCase{"AboutLengthOneMore", [](Bytes& f, const Layout& at) { PutInt32(f, at.stub + 13568, 16); },
                   Damage::BadEntry},
        DamageCase{"PayloadLengthNegative", [](Bytes& f, const Layout& at) { PutInt32(f, at.entries[0], -100); },
                   Damage::BadEntry},
        DamageCase{"PayloadLengthFour", [](Bytes& f, const Layout& at) { PutInt32(f, at.entries[0], 4); },
                   Damage::BadEntry},
        DamageCase{"PayloadLengthPastTheEnd", [](Bytes& f, const Layout& at) { PutInt32(f, at.entries[1], INT32_MAX); },
                   Damage::BadEntry},
        DamageCase{"PathLengthNegative", [](Bytes& f, const Layout& at) { PutInt32(f, at.entries[1] + 4, -1); },
                   Damage::BadEntry},
        DamageCase{"PathLengthPastTheEnd", [](Bytes& f, const Layout& at) { PutInt32(f, at.entries[0] + 4, INT32_MAX); },
                   Damage::BadEntry},
        DamageCase{"EntryFlagSet", [](Bytes& f, const Layout& at) { f[at.payloads[0] - 1] = 1; }, Damage::BadEntry},
        DamageCase{"UncompressedLengthNegative",
                   [](Bytes& f, const Layout& at) { PutInt32(f, at.payloads[1] + at.payloadLengths[1] - 4, -1); },
                   Damage::PayloadDamaged},
        DamageCase{"UncompressedLengthHuge",
                   [](Bytes& f, const Layout& at) { PutInt32(f, at.payloads[1] + at.payloadLengths[1] - 4, INT32_MAX); },
                   Damage::PayloadDamaged},
        DamageCase{"UncompressedLengthLonger",
                   [](Bytes& f, const Layout& at) { PutInt32(f, at.payloads[0] + at.payloadLengths[0] - 4, 1400); },
                   Damage::PayloadDamaged},
        DamageCase{"UncompressedLengthShorter",
                   [](Bytes& f, const Layout& at) { PutInt32(f, at.payloads[1] + at.payloadLengths[1] - 4, 200); },
                   Damage::PayloadDamaged},
        DamageCase{"UncompressedLengthZero",
                   [](Bytes& f, const Layout& at) { PutInt32(f, at.payloads[0] + at.payloadLengths[0] - 4, 0); },
                   Damage::PayloadDamaged},
        DamageCase{"BitStreamShortened",
                   [](Bytes& f, const Layout& at) {
                     // One byte fewer of bit stream, with lengths and trailer adjusted to match.
                     Cut(f, at.payloads[1] + at.payloadLengths[1] - 5, at.payloads[1] + at.payloadLengths[1] - 4);
                     PutInt32(f, at.entries[1], static_cast<std::int32_t>(at.payloadLengths[1] - 1));
                     PutInt32(f, f.size() - 8, static_cast<std::int32_t>(f.size() - 8 - at.stub));
                   },
                   Damage::PayloadDamaged}),
    [](const testing::TestParamInfo<DamageCase>& param) { return std::string(param.param.label); });

TEST_F(PackageTest, DamageMessagesSayWhatAndWhere) {
  const std::string path = AddFile("a.htm", ToBytes("<p>a</p>"));
  const Bytes file = Build({path});
  const std::size_t entry = stub_.size() + 13572;
  const auto readWhole = [](const Bytes& bytes) {
    return [bytes] {
      MemorySource source(bytes);
      LeafbookReader reader(source, "book.exe");
      for (std::size_t i = 0; i < reader.Entries().size(); ++i) reader.Extract(i);
    };
  };

  Bytes badFlag = file;
  badFlag[entry + 8 + path.size()] = 7;
  EXPECT_THAT(readWhole(badFlag), ThrowsMessage<ELeafbookDamaged>("book.exe has a damaged entry 0 at offset " +
                                                                  std::to_string(entry) + ": EntryFlag is 7, not 0"));
  EXPECT_THAT(readWhole(Bytes(file.begin(), file.end() - 1)),
              ThrowsMessage<ELeafbookDamaged>("book.exe is not a Leafbook: it does not end with the Leafbook magic"));
  Bytes badCount = file;
  PutInt32(badCount, stub_.size(), INT32_MAX);
  EXPECT_THAT(readWhole(badCount),
              ThrowsMessage<ELeafbookDamaged>("book.exe has a damaged header: FileCount 2147483647 entries cannot fit "
                                              "in the " +
                                              std::to_string(file.size() - 8 - stub_.size() - 13572) +
                                              " bytes after the header"));
}

TEST_F(PackageTest, AFileThatCannotBeOpenedIsThePlatformsError) {
  const std::string missing = dir_ / "missing.exe";
  EXPECT_THAT([&] { package::FileSource source(missing); },
              ThrowsMessage<platform::EFOpenError>("Cannot open file " + missing));
}

TEST_F(PackageTest, AStubOfAnySizeIsFound) {
  const Bytes file = Build({AddFile("a.htm", ToBytes("<p>a</p>"))});
  for (std::size_t stubSize : {std::size_t{0}, std::size_t{1}, stub_.size()}) {
    const Bytes withStub(file.begin() + static_cast<std::ptrdiff_t>(stub_.size() - stubSize), file.end());
    MemorySource source(withStub);
    LeafbookReader reader(source, "book.exe");
    EXPECT_EQ(reader.StubSize(), static_cast<std::int64_t>(stubSize));
    EXPECT_EQ(reader.Extract(0), ToBytes("<p>a</p>"));
  }
}

}  // namespace
