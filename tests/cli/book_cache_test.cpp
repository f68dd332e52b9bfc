// The cache behind `leafbook view`: publication keys, stamps, reuse and refresh, and what a
// failed or killed refresh leaves.

#include "cli/book_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "package/byte_source.h"
#include "package/leafbook_reader.h"
#include "package/unpack_folder.h"
#include "platform/errors.h"
#include "platform/file_stream.h"
#include "tests/support/leafbook_bytes.h"
#include "tests/support/temp_dir.h"

using namespace cli;
using package::HeaderText;

namespace {

namespace fs = std::filesystem;

package::LeafbookHeader HeaderOf(const std::string& brand, const std::string& product, const std::string& version) {
  package::LeafbookHeader header;
  header.Texts[static_cast<std::size_t>(HeaderText::BrandName)] = brand;
  header.Texts[static_cast<std::size_t>(HeaderText::ProductName)] = product;
  header.Texts[static_cast<std::size_t>(HeaderText::Version)] = version;
  return header;
}

TEST(PublicationKey, IsOneSafeFileNameThatKeepsPublicationsApart) {
  const std::string key = PublicationKey(HeaderOf("Vellora", "Harbour Walk", "1.0"));
  EXPECT_EQ(key.substr(0, 17), "Harbour_Walk-1.0-");
  EXPECT_EQ(key.size(), 17u + 16u);
  EXPECT_EQ(key, PublicationKey(HeaderOf("Vellora", "Harbour Walk", "1.0")));

  // Names that are made alike, or differ only in what the name leaves out, stay apart.
  const std::vector<std::string> keys = {key, PublicationKey(HeaderOf("Vellora", "Harbour_Walk", "1.0")),
                                         PublicationKey(HeaderOf("Vellora", "Harbour Walk", "1.1")),
                                         PublicationKey(HeaderOf("Other", "Harbour Walk", "1.0")),
                                         PublicationKey(HeaderOf("Vellora", "Harbour Walk1.", "0"))};
  for (std::size_t i = 0; i < keys.size(); ++i)
    for (std::size_t j = i + 1; j < keys.size(); ++j) EXPECT_NE(keys[i], keys[j]) << i << " " << j;

  // Whatever the texts hold, one plain name: no separator, no leading dot, never empty.
  for (const auto& [product, version] :
       std::vector<std::pair<std::string, std::string>>{{"../../etc", ".."},
                                                        {"C:\\Windows\\x", "1/2"},
                                                        {"", ""},
                                                        {"\x1b[2J\xe9t\xe9", "\t"},
                                                        {std::string(300, 'n'), std::string(300, 'v')}}) {
    const std::string made = PublicationKey(HeaderOf("B", product, version));
    EXPECT_EQ(made.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_."),
              std::string::npos)
        << made;
    EXPECT_NE(made[0], '.') << made;
    EXPECT_LE(made.size(), 48u + 1 + 24 + 1 + 16) << made;
  }
}

// A Leafbook on disk with its reader, as the view command holds it.
struct OpenBook {
  explicit OpenBook(const std::string& path) : source(path), reader(source, path) {}
  package::FileSource source;
  package::LeafbookReader reader;
  std::string Stamp() { return LeafbookStamp(source, reader.Layout()); }
};

class IgnoringObserver : public package::IExtractionObserver {
 public:
  std::size_t told = 0;
  void EntryDone(std::size_t, const package::EntryOutcome&) override { ++told; }
};

class BookCacheTest : public testing::Test {
 protected:
  std::string WriteBook(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string path = dir_ / name;
    const Bytes bytes = CraftLeafbook(entries, {{HeaderText::ProductName, "Guide"}, {HeaderText::Version, "1.0"}});
    WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
    return path;
  }
  CachedBook Unpack(OpenBook& book) {
    return UnpackIntoCache(cache_, "Guide-key", book.Stamp(), book.source, book.reader.Layout(), observer_);
  }
  void TearDown() override { platform::testing::SetWriteFault(-1); }

  TempDir dir_;
  const std::string cache_ = (dir_.Path() / "cache" / "vellora-leafbook").string();
  IgnoringObserver observer_;
};

TEST_F(BookCacheTest, AStampNamesTheContentsNotTheStub) {
  const std::string a = WriteBook("a.exe", {{"C:\\Book\\index.htm", "one"}});
  const std::string b = WriteBook("b.exe", {{"C:\\Book\\index.htm", "two"}});
  Bytes otherStub = ReadFileBytes(a);
  otherStub.insert(otherStub.begin(), {'X', 'Y', 'Z'});
  WriteFileBytes(dir_ / "c.exe", std::string(otherStub.begin(), otherStub.end()));
  OpenBook first(a), second(b), third(dir_ / "c.exe");
  EXPECT_EQ(first.Stamp(), first.Stamp());
  EXPECT_NE(first.Stamp(), second.Stamp());
  EXPECT_EQ(first.Stamp(), third.Stamp());
}

TEST_F(BookCacheTest, UnpacksOnceReusesAndUnpacksAfreshWhenTheBookChanges) {
  const std::string path = WriteBook("guide.exe", {{"C:\\Book\\index.htm", "<p>first</p>"},
                                                   {"C:\\Book\\pages\\gone.htm", "only in the first edition"}});
  {
    OpenBook book(path);
    const CachedBook cached = Unpack(book);
    EXPECT_TRUE(cached.unpacked);
    EXPECT_EQ(cached.folder, (fs::path(cache_) / "Guide-key").string());
    EXPECT_EQ(cached.entries, (fs::path(cache_) / "Guide-key" / "book").string());
    EXPECT_EQ(ReadFileText(fs::path(cached.entries) / "index.htm"), "<p>first</p>");
    EXPECT_EQ(observer_.told, 2u);
    EXPECT_EQ(cached.counts.written, 2u);

    const CachedBook again = Unpack(book);
    EXPECT_FALSE(again.unpacked);
    EXPECT_EQ(again.counts.written, 0u);
    EXPECT_EQ(observer_.told, 2u);
  }
  EXPECT_EQ(FolderListing(cache_), std::vector<std::string>{"Guide-key"});

  WriteBook("guide.exe", {{"C:\\Book\\index.htm", "<p>second</p>"}});
  OpenBook book(path);
  const CachedBook refreshed = Unpack(book);
  EXPECT_TRUE(refreshed.unpacked);
  EXPECT_EQ(ReadFileText(fs::path(refreshed.entries) / "index.htm"), "<p>second</p>");
  EXPECT_FALSE(fs::exists(fs::path(refreshed.entries) / "pages"));
  EXPECT_EQ(FolderListing(cache_),
            std::vector<std::string>{"Guide-key"});  // the old copy and the unpack folder are gone
}

TEST_F(BookCacheTest, AFailedRefreshKeepsThePreviousCopyAndLeavesNothingElse) {
  const std::string path = WriteBook("guide.exe", {{"C:\\Book\\index.htm", "<p>first</p>"}});
  {
    OpenBook book(path);
    Unpack(book);
  }
  WriteBook("guide.exe", {{"C:\\Book\\index.htm", std::string(5000, 's')}});
  OpenBook book(path);
  platform::testing::SetWriteFault(100);
  EXPECT_THROW(Unpack(book), platform::Exception);
  platform::testing::SetWriteFault(-1);
  EXPECT_EQ(ReadFileText(fs::path(cache_) / "Guide-key" / "book" / "index.htm"), "<p>first</p>");
  EXPECT_EQ(FolderListing(cache_), std::vector<std::string>{"Guide-key"});
}

// A refresh that was killed leaves its unpack folder; the next refresh sweeps it. What only
// looks like an unpack folder stays.
TEST_F(BookCacheTest, ARefreshSweepsWhatAKilledRefreshLeft) {
  fs::create_directories(cache_);
  const std::string leftName = package::UnpackFolderName(7);
  fs::create_directories(fs::path(cache_) / leftName / "content" / "book");
  WriteFileBytes(fs::path(cache_) / leftName / package::kUnpackMarkerName, package::UnpackMarkerText(leftName));
  fs::create_directories(fs::path(cache_) / "vellora-leafbook-notours");

  OpenBook book(WriteBook("guide.exe", {{"C:\\Book\\index.htm", "<p>x</p>"}}));
  Unpack(book);
  EXPECT_EQ(FolderListing(cache_), (std::vector<std::string>{"Guide-key", "vellora-leafbook-notours"}));
}

TEST_F(BookCacheTest, TheIntroIsRememberedPerPublication) {
  const std::string state = (dir_.Path() / "state" / "vellora-leafbook").string();
  EXPECT_FALSE(IntroShown(state, "Guide-1.0-a"));
  RememberIntroShown(state, "Guide-1.0-a");
  EXPECT_TRUE(IntroShown(state, "Guide-1.0-a"));
  EXPECT_FALSE(IntroShown(state, "Guide-1.1-b"));
}

}  // namespace
