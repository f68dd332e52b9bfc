#include "cli/book_cache.h"

#include <array>
#include <vector>

#include "package/platform_extraction.h"
#include "package/temporary_folder.h"
#include "package/unpack_folder.h"
#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/text_file.h"

namespace cli {

namespace {

constexpr const char* kEntriesFolder = "book";
constexpr const char* kStampFile = "stamp";
constexpr const char* kFreshContent = "content";
constexpr const char* kOldCopy = "old";
constexpr std::int64_t kStampBlock = 1 << 20;

std::string Join(const std::string& folder, const std::string& name) {
  return platform::WithTrailingSeparator(folder) + name;
}

// 64-bit FNV-1a, continued from `hash`.
std::uint64_t Fnv1a(const std::uint8_t* bytes, std::size_t size, std::uint64_t hash = 0xCBF29CE484222325ull) {
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
  return hash;
}

std::string Hex(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (std::size_t i = 16; i-- > 0; value >>= 4) text[i] = kDigits[value & 0xF];
  return text;
}

// At most `limit` bytes of `text` as part of a file name: ASCII letters, digits, '-' and '_'
// kept, a dot kept but never first, everything else '_'; never empty.
std::string SafeNamePart(const std::string& text, std::size_t limit) {
  std::string safe;
  for (const char c : text.substr(0, limit)) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || (c == '.' && !safe.empty());
    safe.push_back(plain ? c : '_');
  }
  return safe.empty() ? "_" : safe;
}

bool HoldsStamp(const std::string& folder, const std::string& stamp) {
  const std::string stampPath = Join(folder, kStampFile);
  if (platform::IsLink(folder) || !platform::FolderExists(folder) || platform::IsLink(stampPath) ||
      !platform::FileExists(stampPath))
    return false;
  try {
    return platform::ReadFileText(stampPath) == stamp;
  } catch (const platform::Exception&) {
    return false;  // an unreadable stamp is as good as none: the publication is unpacked afresh
  }
}

// Passes every outcome on, noting whether any file or folder could not be written.
class WriteWatch : public package::IExtractionObserver {
 public:
  explicit WriteWatch(package::IExtractionObserver& next) : next_(next) {}
  void EntryDone(std::size_t index, const package::EntryOutcome& outcome) override {
    if (outcome.status == package::EntryOutcome::Status::Failed && firstFailure.empty()) firstFailure = outcome.message;
    next_.EntryDone(index, outcome);
  }
  std::string firstFailure;

 private:
  package::IExtractionObserver& next_;
};

}  // namespace

std::string PublicationKey(const package::LeafbookHeader& header) {
  using package::HeaderText;
  std::string identity;
  for (const HeaderText text : {HeaderText::BrandName, HeaderText::ProductName, HeaderText::Version}) {
    identity += header.Text(text);
    identity.push_back('\0');
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(identity.data());
  return SafeNamePart(header.Text(HeaderText::ProductName), 48) + "-" +
         SafeNamePart(header.Text(HeaderText::Version), 24) + "-" + Hex(Fnv1a(bytes, identity.size()));
}

std::string LeafbookStamp(package::IByteSource& source, const package::LeafbookLayout& layout) {
  std::vector<std::uint8_t> block(static_cast<std::size_t>(kStampBlock));
  std::uint64_t hash = Fnv1a(nullptr, 0);
  const std::int64_t size = source.Size();
  for (std::int64_t offset = layout.stubSize; offset < size; offset += kStampBlock) {
    const std::int64_t count = std::min(kStampBlock, size - offset);
    if (!source.ReadAt(offset, block.data(), count)) throw platform::EReadError();
    hash = Fnv1a(block.data(), static_cast<std::size_t>(count), hash);
  }
  return "appended " + std::to_string(size - layout.stubSize) + " bytes, hash " + Hex(hash) + "\n";
}

CachedBook UnpackIntoCache(const std::string& cacheRoot, const std::string& key, const std::string& stamp,
                           package::IByteSource& source, const package::LeafbookLayout& layout,
                           package::IExtractionObserver& observer) {
  std::string failed;
  if (!platform::CreateFolders(cacheRoot, failed)) throw platform::Exception("cannot create the folder " + failed);
  const std::string folder = Join(cacheRoot, key);
  if (HoldsStamp(folder, stamp)) return {folder, Join(folder, kEntriesFolder), false, {}};

  const auto parent = package::OpenTemporaryFolder(cacheRoot);
  package::SweepUnpackFolders(*parent);
  package::UnpackFolder fresh(*parent);
  std::string problem;
  if (!fresh.Create(problem)) throw platform::Exception("cannot unpack into " + cacheRoot + ": " + problem);
  const std::string freshPath = Join(cacheRoot, fresh.Name());
  const std::string content = Join(freshPath, kFreshContent);

  package::PlatformExtractionFolder entries(Join(content, kEntriesFolder));
  WriteWatch watch(observer);
  package::ExtractionCounts counts;
  if (!package::ExtractEntries(source, layout, entries, false, watch, counts, problem))
    throw platform::Exception(problem);
  if (!watch.firstFailure.empty()) throw platform::Exception("cannot unpack the Leafbook: " + watch.firstFailure);
  platform::ReplaceFileText(Join(content, kStampFile), stamp);

  // The old copy moves into the unpack folder, which goes with it; the new one takes its name.
  if (platform::IsLink(folder) || platform::FolderExists(folder) || platform::FileExists(folder)) {
    if (!platform::MoveWithoutReplacing(folder, Join(freshPath, kOldCopy)))
      throw platform::Exception("cannot move the old copy " + folder + " out of the way");
  }
  // Another run may have put the same Leafbook in place meanwhile.
  if (!platform::MoveWithoutReplacing(content, folder) && !HoldsStamp(folder, stamp))
    throw platform::Exception("cannot put the unpacked Leafbook in place at " + folder);
  return {folder, Join(folder, kEntriesFolder), true, counts};
}

bool IntroShown(const std::string& stateRoot, const std::string& key) {
  return platform::FileExists(Join(stateRoot, key + ".intro-shown"));
}

void RememberIntroShown(const std::string& stateRoot, const std::string& key) {
  std::string failed;
  if (!platform::CreateFolders(stateRoot, failed)) throw platform::Exception("cannot create the folder " + failed);
  platform::ReplaceFileText(Join(stateRoot, key + ".intro-shown"), "The intro page was shown.\n");
}

}  // namespace cli
