// The extraction loop, over a folder kept in memory (every obstacle and failure on demand) and
// over the real file system.

#include "package/extraction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "package/byte_source.h"
#include "package/platform_extraction.h"
#include "platform/ordered_jobs.h"
#include "platform/paths.h"
#include "tests/package/package_fixture.h"

using namespace package;

namespace {

namespace fs = std::filesystem;
using Status = EntryOutcome::Status;

// Entries with real payloads, as a layout over the payloads' bytes: all that expanding and
// extracting look at.
class EntriesFixture {
 public:
  explicit EntriesFixture(const std::vector<std::pair<std::string, std::string>>& entries) {
    for (const auto& [path, content] : entries) {
      const Bytes payload = PayloadOf(ToBytes(content));
      LeafbookEntry entry;
      entry.Path = path;
      entry.Offset = entry.PayloadOffset = static_cast<std::int64_t>(bytes_.size());
      entry.PayloadLength = static_cast<std::int32_t>(payload.size());
      layout_.entries.push_back(entry);
      bytes_.insert(bytes_.end(), payload.begin(), payload.end());
    }
  }

  const LeafbookLayout& Layout() const { return layout_; }
  MemorySource Source() const { return MemorySource(bytes_); }
  // Flips bits in the first byte of entry `index`'s bit stream.
  void Damage(std::size_t index) { bytes_[static_cast<std::size_t>(layout_.entries[index].PayloadOffset)] ^= 0x5A; }

 private:
  Bytes bytes_;
  LeafbookLayout layout_;
};

// A folder in memory: names planted as any kind, creations and writes recorded, failures on
// demand. Paths are the parts joined with '/'.
class MemoryFolder : public IExtractionFolder {
 public:
  std::map<std::string, PathKind> kinds;
  std::map<std::string, std::string> files;
  std::set<std::string> failCreating, failWriting;
  std::map<std::string, std::string> freedByWriting;  // a name removed (by someone else) as a file is written
  bool failPreparing = false;
  std::vector<std::string> operations;  // "mkdir pages", "write index.htm (replace)"
  std::vector<std::string> written;     // the writes that succeeded, as in `operations`

  bool Prepare(std::string& message) override {
    operations.emplace_back("prepare");
    if (failPreparing) message = "the root cannot be made";
    return !failPreparing;
  }
  PathKind KindOf(RelativePath path) override {
    const auto found = kinds.find(Joined(path));
    return found == kinds.end() ? PathKind::Missing : found->second;
  }
  bool CreateFolder(RelativePath path, std::string& message) override {
    const std::string name = Joined(path);
    operations.push_back("mkdir " + name);
    if (failCreating.count(name)) {
      message = "no room for " + name;
      return false;
    }
    kinds[name] = PathKind::Folder;
    return true;
  }
  bool WriteFile(RelativePath path, const std::uint8_t* bytes, std::size_t size, bool replace,
                 std::string& message) override {
    const std::string name = Joined(path);
    operations.push_back("write " + name + (replace ? " (replace)" : ""));
    if (failWriting.count(name)) {
      message = "disk full at " + name;
      return false;
    }
    kinds[name] = PathKind::File;
    files[name] = std::string(bytes, bytes + size);
    written.push_back(operations.back());
    if (freedByWriting.count(name)) kinds.erase(freedByWriting[name]);
    return true;
  }
  std::string Describe(RelativePath path) override { return "root/" + Joined(path); }

 private:
  static std::string Joined(RelativePath path) {
    std::string joined;
    for (const std::string& part : path) joined += (joined.empty() ? "" : "/") + part;
    return joined;
  }
};

class RecordingObserver : public IExtractionObserver {
 public:
  std::vector<std::pair<std::size_t, EntryOutcome>> outcomes;
  void EntryDone(std::size_t index, const EntryOutcome& outcome) override { outcomes.emplace_back(index, outcome); }
};

const std::vector<std::pair<std::string, std::string>> kBook = {
    {"C:\\Book\\index.htm", "<p>index</p>"},
    {"C:\\Book\\pages\\a.htm", std::string(3000, 'a')},
    {"C:\\Book\\pages\\deep\\b.bmp", "BM" + std::string(500, '\x7f')},
};

TEST(ExtractEntries, WritesEveryEntryBelowTheCommonFolderMakingEachFolderOnce) {
  const EntriesFixture book(kBook);
  MemorySource source = book.Source();
  MemoryFolder folder;
  RecordingObserver observer;
  ExtractionCounts counts;
  std::string problem;
  ASSERT_TRUE(ExtractEntries(source, book.Layout(), folder, false, observer, counts, problem)) << problem;

  EXPECT_EQ(counts.written, 3u);
  EXPECT_EQ(counts.failed, 0u);
  EXPECT_EQ(folder.operations,
            (std::vector<std::string>{"prepare", "write index.htm", "mkdir pages", "write pages/a.htm",
                                      "mkdir pages/deep", "write pages/deep/b.bmp"}));
  EXPECT_EQ(folder.files, (std::map<std::string, std::string>{{"index.htm", kBook[0].second},
                                                              {"pages/a.htm", kBook[1].second},
                                                              {"pages/deep/b.bmp", kBook[2].second}}));
  ASSERT_EQ(observer.outcomes.size(), 3u);
  const std::vector<std::string> names = {"index.htm", "pages/a.htm", "pages/deep/b.bmp"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(observer.outcomes[i].first, i);
    EXPECT_EQ(observer.outcomes[i].second.status, Status::Written);
    EXPECT_EQ(observer.outcomes[i].second.name, names[i]);
  }
}

// What stands in the way of one entry, or fails for it, stops that entry alone.
struct Obstacle {
  const char* name;
  std::function<void(MemoryFolder&)> plant;
  bool replace;
  std::vector<Status> statuses;       // of index.htm, pages/a.htm, pages/deep/b.bmp
  std::vector<std::string> messages;  // of the same, empty for none
  std::vector<std::string> written;   // files written, in order
};

void PrintTo(const Obstacle& obstacle, std::ostream* out) { *out << obstacle.name; }

class ExtractionObstacle : public testing::TestWithParam<Obstacle> {};

TEST_P(ExtractionObstacle, StopsOnlyItsEntry) {
  const Obstacle& obstacle = GetParam();
  const EntriesFixture book(kBook);
  MemorySource source = book.Source();
  MemoryFolder folder;
  obstacle.plant(folder);
  std::map<std::string, std::string> filesBefore = folder.files;
  filesBefore["pages/a.htm"] = kBook[1].second;
  filesBefore["pages/deep/b.bmp"] = kBook[2].second;
  RecordingObserver observer;
  ExtractionCounts counts;
  std::string problem;
  ASSERT_TRUE(ExtractEntries(source, book.Layout(), folder, obstacle.replace, observer, counts, problem));

  ASSERT_EQ(observer.outcomes.size(), 3u);
  std::size_t failed = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(observer.outcomes[i].second.status, obstacle.statuses[i]) << i;
    EXPECT_EQ(observer.outcomes[i].second.message, obstacle.messages[i]) << i;
    failed += obstacle.statuses[i] == Status::Written ? 0 : 1;
  }
  EXPECT_EQ(counts.failed, failed);
  EXPECT_EQ(counts.written, 3 - failed);
  EXPECT_EQ(folder.written, obstacle.written);
  if (obstacle.statuses[0] == Status::Exists) {
    EXPECT_EQ(folder.files, filesBefore);  // the kept file is unchanged
  }
}

const auto kW = Status::Written;
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractionObstacle,
    testing::Values(
        Obstacle{"AFileWhereAFolderIsNeeded",
                 [](MemoryFolder& f) { f.kinds["pages"] = PathKind::File; },
                 false,
                 {kW, Status::Refused, Status::Refused},
                 {"", "root/pages is a file where a folder is needed", "root/pages is a file where a folder is needed"},
                 {"write index.htm"}},
        Obstacle{"ALinkedFolderIsNeverEntered",
                 [](MemoryFolder& f) { f.kinds["pages"] = PathKind::Link; },
                 true,
                 {kW, Status::Refused, Status::Refused},
                 {"", "root/pages is a link; links are not followed", "root/pages is a link; links are not followed"},
                 {"write index.htm (replace)"}},
        Obstacle{"ALinkDeeperDown",
                 [](MemoryFolder& f) {
                   f.kinds["pages"] = PathKind::Folder;
                   f.kinds["pages/deep"] = PathKind::Link;
                 },
                 false,
                 {kW, kW, Status::Refused},
                 {"", "", "root/pages/deep is a link; links are not followed"},
                 {"write index.htm", "write pages/a.htm"}},
        Obstacle{"AFolderAtTheFilesName",
                 [](MemoryFolder& f) { f.kinds["index.htm"] = PathKind::Folder; },
                 true,
                 {Status::Refused, kW, kW},
                 {"root/index.htm is a folder", "", ""},
                 {"write pages/a.htm (replace)", "write pages/deep/b.bmp (replace)"}},
        Obstacle{"AnExistingFileIsKept",
                 [](MemoryFolder& f) {
                   f.kinds["index.htm"] = PathKind::File;
                   f.files["index.htm"] = "old";
                 },
                 false,
                 {Status::Exists, kW, kW},
                 {"root/index.htm exists", "", ""},
                 {"write pages/a.htm", "write pages/deep/b.bmp"}},
        Obstacle{"AnExistingFileIsReplacedWhenAsked",
                 [](MemoryFolder& f) {
                   f.kinds["index.htm"] = PathKind::File;
                   f.files["index.htm"] = "old";
                 },
                 true,
                 {kW, kW, kW},
                 {"", "", ""},
                 {"write index.htm (replace)", "write pages/a.htm (replace)", "write pages/deep/b.bmp (replace)"}},
        Obstacle{"ALinkAtTheFilesNameIsKept",
                 [](MemoryFolder& f) { f.kinds["index.htm"] = PathKind::Link; },
                 false,
                 {Status::Exists, kW, kW},
                 {"root/index.htm exists", "", ""},
                 {"write pages/a.htm", "write pages/deep/b.bmp"}},
        Obstacle{"AFolderThatCannotBeMade",
                 [](MemoryFolder& f) { f.failCreating.insert("pages"); },
                 false,
                 {kW, Status::Failed, Status::Failed},
                 {"", "no room for pages", "no room for pages"},
                 {"write index.htm"}},
        Obstacle{"AFileThatCannotBeWritten",
                 [](MemoryFolder& f) { f.failWriting.insert("pages/a.htm"); },
                 false,
                 {kW, Status::Failed, kW},
                 {"", "disk full at pages/a.htm", ""},
                 {"write index.htm", "write pages/deep/b.bmp"}}),
    [](const testing::TestParamInfo<Obstacle>& param) { return std::string(param.param.name); });

TEST(ExtractEntries, ARefusedPathAndADamagedPayloadAreReportedAndTheRestWritten) {
  EntriesFixture book({{"C:\\Book\\index.htm", "<p>index</p>"},
                       {"C:\\Book\\..\\..\\outside.htm", "escape"},
                       {"C:\\Book\\broken.htm", std::string(2000, 'b')},
                       {"C:\\Book\\last.htm", "last"}});
  book.Damage(2);
  MemorySource source = book.Source();
  MemoryFolder folder;
  RecordingObserver observer;
  ExtractionCounts counts;
  std::string problem;
  ASSERT_TRUE(ExtractEntries(source, book.Layout(), folder, false, observer, counts, problem));

  EXPECT_EQ(counts.written, 2u);
  EXPECT_EQ(counts.failed, 2u);
  ASSERT_EQ(observer.outcomes.size(), 4u);
  const EntryOutcome& refused = observer.outcomes[1].second;
  EXPECT_EQ(refused.status, Status::Refused);
  EXPECT_EQ(refused.message, "its path climbs out of the extraction folder");
  EXPECT_EQ(refused.name, "");
  const EntryOutcome& damaged = observer.outcomes[2].second;
  EXPECT_EQ(damaged.status, Status::Damaged);
  EXPECT_EQ(damaged.problem.kind, Damage::PayloadDamaged);
  EXPECT_NE(damaged.problem.where.find("entry 2 (C:\\Book\\broken.htm)"), std::string::npos) << damaged.problem.where;
  EXPECT_EQ(folder.files, (std::map<std::string, std::string>{{"index.htm", "<p>index</p>"}, {"last.htm", "last"}}));
}

// A source that counts the reads of each entry's payload.
class CountingSource : public IByteSource {
 public:
  CountingSource(IByteSource& source, const LeafbookLayout& layout)
      : source_(source), layout_(layout), reads_(layout.entries.size()) {}
  std::int64_t Size() const override { return source_.Size(); }
  bool ReadAt(std::int64_t offset, void* buffer, std::int64_t count) override {
    for (std::size_t index = 0; index < layout_.entries.size(); ++index) {
      const LeafbookEntry& entry = layout_.entries[index];
      if (offset >= entry.PayloadOffset && offset < entry.PayloadOffset + entry.PayloadLength) ++reads_[index];
    }
    return source_.ReadAt(offset, buffer, count);
  }
  std::vector<int> Reads() const { return std::vector<int>(reads_.begin(), reads_.end()); }

 private:
  IByteSource& source_;
  const LeafbookLayout& layout_;
  std::vector<std::atomic<int>> reads_;  // read from the runner's threads
};

TEST(ExtractEntries, AFileThatIsKeptIsNotExpanded) {
  const EntriesFixture book(kBook);
  for (const unsigned jobs : {0u, 1u, 2u}) {
    MemorySource memory = book.Source();
    CountingSource source(memory, book.Layout());
    MemoryFolder folder;
    folder.kinds["pages"] = PathKind::Folder;
    folder.kinds["pages/a.htm"] = PathKind::File;
    RecordingObserver observer;
    ExtractionCounts counts;
    std::string problem;
    platform::ThreadedRunner runner(jobs);
    ASSERT_TRUE(
        ExtractEntries(source, book.Layout(), folder, false, observer, counts, problem, jobs == 0 ? nullptr : &runner));
    ASSERT_EQ(observer.outcomes.size(), 3u);
    EXPECT_EQ(observer.outcomes[1].second.status, Status::Exists) << jobs << " jobs";
    EXPECT_EQ(folder.written, (std::vector<std::string>{"write index.htm", "write pages/deep/b.bmp"}))
        << jobs << " jobs";
    const std::vector<int> reads = source.Reads();
    EXPECT_GT(reads[0], 0) << jobs << " jobs";
    EXPECT_EQ(reads[1], 0) << jobs << " jobs";
    EXPECT_GT(reads[2], 0) << jobs << " jobs";
  }
}

// A file kept when the extraction starts is removed (by someone else) before its entry's turn:
// the entry is expanded then and written, as before.
TEST(ExtractEntries, AKeptNameFreedBeforeItsEntrysTurnIsWritten) {
  const EntriesFixture book(kBook);
  for (const unsigned jobs : {0u, 1u, 2u}) {
    MemorySource source = book.Source();
    MemoryFolder folder;
    folder.kinds["pages"] = PathKind::Folder;
    folder.kinds["pages/a.htm"] = PathKind::File;
    folder.freedByWriting["index.htm"] = "pages/a.htm";
    RecordingObserver observer;
    ExtractionCounts counts;
    std::string problem;
    platform::ThreadedRunner runner(jobs);
    ASSERT_TRUE(
        ExtractEntries(source, book.Layout(), folder, false, observer, counts, problem, jobs == 0 ? nullptr : &runner));
    EXPECT_EQ(counts.written, 3u) << jobs << " jobs";
    EXPECT_EQ(folder.files["pages/a.htm"], kBook[1].second) << jobs << " jobs";
  }
}

TEST(ExtractEntries, AFolderThatCannotBePreparedStopsBeforeAnyEntry) {
  const EntriesFixture book(kBook);
  MemorySource source = book.Source();
  MemoryFolder folder;
  folder.failPreparing = true;
  RecordingObserver observer;
  ExtractionCounts counts;
  std::string problem;
  EXPECT_FALSE(ExtractEntries(source, book.Layout(), folder, false, observer, counts, problem));
  EXPECT_EQ(problem, "the root cannot be made");
  EXPECT_TRUE(observer.outcomes.empty());
  EXPECT_EQ(folder.operations, (std::vector<std::string>{"prepare"}));
}

// The same loop on the real file system: the folder and its parents are made, the bytes land
// under their names, obstacles are named by their real paths, and no temporary file is left.
TEST(PlatformExtractionFolder, WritesTheFilesAndNamesObstaclesByTheirPaths) {
  TempDir dir;
  const std::string root = (fs::path(dir.Path()) / "new" / "out").string();
  const EntriesFixture book(kBook);
  MemorySource source = book.Source();
  PlatformExtractionFolder folder(root);
  RecordingObserver observer;
  ExtractionCounts counts;
  std::string problem;
  ASSERT_TRUE(ExtractEntries(source, book.Layout(), folder, false, observer, counts, problem)) << problem;
  EXPECT_EQ(counts.written, 3u);
  EXPECT_EQ(ToText(ReadFileBytes(fs::path(root) / "index.htm")), kBook[0].second);
  EXPECT_EQ(ToText(ReadFileBytes(fs::path(root) / "pages" / "a.htm")), kBook[1].second);
  EXPECT_EQ(ToText(ReadFileBytes(fs::path(root) / "pages" / "deep" / "b.bmp")), kBook[2].second);

  // Again: every file is there, so every entry is kept; then a file where a folder is needed.
  fs::remove_all(fs::path(root) / "pages");
  WriteFileBytes(fs::path(root) / "pages", "a file");
  ASSERT_TRUE(ExtractEntries(source, book.Layout(), folder, false, observer, counts, problem));
  ASSERT_EQ(observer.outcomes.size(), 6u);
  const std::string sep(1, platform::PathSeparator());
  EXPECT_EQ(observer.outcomes[3].second.message, root + sep + "index.htm exists");
  EXPECT_EQ(observer.outcomes[4].second.message, root + sep + "pages is a file where a folder is needed");
  EXPECT_EQ(ToText(ReadFileBytes(fs::path(root) / "pages")), "a file");

  std::size_t names = 0;
  for (const auto& item : fs::recursive_directory_iterator(dir.Path())) names += item.is_regular_file() ? 1 : 0;
  EXPECT_EQ(names, 2u);  // index.htm and the file "pages"
}

TEST(PlatformExtractionFolder, AFolderThatCannotBeMadeIsNamed) {
  TempDir dir;
  WriteFileBytes(dir / "file", "x");
  const std::string root = (fs::path(dir.Path()) / "file" / "out").string();
  const EntriesFixture book(kBook);
  MemorySource source = book.Source();
  PlatformExtractionFolder folder(root);
  RecordingObserver observer;
  ExtractionCounts counts;
  std::string problem;
  EXPECT_FALSE(ExtractEntries(source, book.Layout(), folder, false, observer, counts, problem));
  EXPECT_EQ(problem, "cannot create the folder " + (dir / "file"));
}

}  // namespace
