#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "platform/ascii_case.h"
#include "platform/file_system.h"

namespace platform {

namespace {

bool StatOf(const std::string& path, struct stat& info) { return ::stat(path.c_str(), &info) == 0; }

// '*' and '?' wildcards, letter case folded for A to Z (the Windows file system ignores case).
// Backtracks to the last '*' on a mismatch, which is enough since a '*' can only grow.
bool MatchesWildcard(std::string_view name, std::string_view pattern) {
  std::size_t at = 0, patternAt = 0;
  std::size_t starPatternAt = std::string_view::npos, starNameAt = 0;
  while (at < name.size()) {
    if (patternAt < pattern.size() && pattern[patternAt] == '*') {
      starPatternAt = patternAt++;
      starNameAt = at;
    } else if (patternAt < pattern.size() &&
               (pattern[patternAt] == '?' || AsciiLower(pattern[patternAt]) == AsciiLower(name[at]))) {
      ++patternAt;
      ++at;
    } else if (starPatternAt != std::string_view::npos) {
      patternAt = starPatternAt + 1;
      at = ++starNameAt;
    } else {
      return false;
    }
  }
  while (patternAt < pattern.size() && pattern[patternAt] == '*') ++patternAt;
  return patternAt == pattern.size();
}

// As on Windows, a pattern's final ".*" also matches a name without any dot ("*.*" is all).
bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (MatchesWildcard(name, pattern)) return true;
  return pattern.ends_with(".*") && MatchesWildcard(name, pattern.substr(0, pattern.size() - 2));
}

// Closes a folder stream on every path.
class FolderStream {
 public:
  explicit FolderStream(const std::string& folder) : stream_(::opendir(folder.empty() ? "." : folder.c_str())) {}
  FolderStream(const FolderStream&) = delete;
  FolderStream& operator=(const FolderStream&) = delete;
  ~FolderStream() {
    if (stream_ != nullptr) ::closedir(stream_);
  }
  DIR* Get() const { return stream_; }

 private:
  DIR* stream_;
};

// POSIX has no hidden attribute: a name that starts with a dot is hidden. A link is looked at
// itself first: a link to a folder is never followed (a link to a parent would loop), a link
// to a file is that file.
// The listing's own type saves a look at each entry where the file system gives one.
WalkEntry WalkEntryOf(int folderHandle, std::string_view name, unsigned char type) {
  std::string ownName(name);
  if (name.starts_with('.')) return {std::move(ownName), WalkEntry::Kind::Skipped, SkipReason::Hidden};
  if (type == DT_REG) return {std::move(ownName), WalkEntry::Kind::File};
  if (type == DT_DIR) return {std::move(ownName), WalkEntry::Kind::Folder};
  struct stat info {};
  if (::fstatat(folderHandle, ownName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return {std::move(ownName), WalkEntry::Kind::Other};
  const bool link = S_ISLNK(info.st_mode);
  if (link && ::fstatat(folderHandle, ownName.c_str(), &info, 0) != 0)
    return {std::move(ownName), WalkEntry::Kind::Other};
  if (S_ISDIR(info.st_mode)) {
    if (link) return {std::move(ownName), WalkEntry::Kind::Skipped, SkipReason::FolderLink};
    return {std::move(ownName), WalkEntry::Kind::Folder};
  }
  return {std::move(ownName), S_ISREG(info.st_mode) ? WalkEntry::Kind::File : WalkEntry::Kind::Other};
}

}  // namespace

bool FolderExists(const std::string& path) {
  struct stat info {};
  return StatOf(path, info) && S_ISDIR(info.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return StatOf(path, info) && !S_ISDIR(info.st_mode);
}

bool IsLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool CreateFolder(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace move: a hard link is made only where no name is
  // (files only; folders cannot be moved there).
  return ::link(from.c_str(), to.c_str()) == 0 && ::unlink(from.c_str()) == 0;
}

std::vector<FolderEntry> ListFolder(const std::string& folder, const std::string& pattern) {
  std::vector<FolderEntry> entries;
  const FolderStream stream(folder);
  if (stream.Get() == nullptr) return entries;
  while (const dirent* entry = ::readdir(stream.Get())) {
    const std::string_view name = entry->d_name;
    if (name.starts_with('.') || !MatchesPattern(name, pattern)) continue;
    // Follows links, as the Windows listing reports a linked folder as a folder.
    struct stat info {};
    const bool isFolder = ::fstatat(::dirfd(stream.Get()), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    entries.push_back({std::string(name), isFolder ? file_attributes::kFolder : 0u});
  }
  return entries;
}

std::optional<std::vector<WalkEntry>> ReadWalkEntries(const std::string& folder) {
  const FolderStream stream(folder);
  if (stream.Get() == nullptr) return std::nullopt;
  std::vector<WalkEntry> entries;
  for (;;) {
    errno = 0;  // readdir's end and its failure both answer null; only a failure sets errno
    const dirent* entry = ::readdir(stream.Get());
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") entries.push_back(WalkEntryOf(::dirfd(stream.Get()), name, entry->d_type));
  }
  if (errno != 0) return std::nullopt;
  return entries;
}

}  // namespace platform
