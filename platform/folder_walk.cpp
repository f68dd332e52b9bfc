#include "platform/folder_walk.h"

#include <algorithm>

#include "platform/ascii_case.h"
#include "platform/paths.h"

namespace platform {

namespace {

// Letters A to Z without case, every other byte by its unsigned value; equal names once
// folded are put in byte order, so the order never depends on the listing's.
bool NameBefore(const WalkEntry& left, const WalkEntry& right) {
  const auto folded = [](char character) { return static_cast<unsigned char>(AsciiLower(character)); };
  const auto byte = [](char character) { return static_cast<unsigned char>(character); };
  const auto lessFolded = [&](char a, char b) { return folded(a) < folded(b); };
  const auto lessByte = [&](char a, char b) { return byte(a) < byte(b); };
  if (std::lexicographical_compare(left.name.begin(), left.name.end(), right.name.begin(), right.name.end(),
                                   lessFolded))
    return true;
  if (std::lexicographical_compare(right.name.begin(), right.name.end(), left.name.begin(), left.name.end(),
                                   lessFolded))
    return false;
  return std::lexicographical_compare(left.name.begin(), left.name.end(), right.name.begin(), right.name.end(),
                                      lessByte);
}

class Walker {
 public:
  Walker(const WalkEntryReader& read, FolderWalk& walk) : read_(read), walk_(walk) {}

  // `folder` ends in its separator.
  void Walk(const std::string& folder) {
    std::optional<std::vector<WalkEntry>> entries = read_(folder);
    if (!entries) {
      walk_.skipped.push_back({WithoutTrailingSeparator(folder), SkipReason::Unreadable});
      return;
    }
    std::sort(entries->begin(), entries->end(), NameBefore);
    for (const WalkEntry& entry : *entries) {
      if (entry.kind == WalkEntry::Kind::File) walk_.files.push_back(folder + entry.name);
      if (entry.kind == WalkEntry::Kind::Skipped) walk_.skipped.push_back({folder + entry.name, entry.reason});
    }
    for (const WalkEntry& entry : *entries) {
      if (entry.kind == WalkEntry::Kind::Folder) Walk(folder + entry.name + PathSeparator());
    }
  }

 private:
  static std::string WithoutTrailingSeparator(std::string folder) {
    if (folder.size() > 1 && folder.back() == PathSeparator()) folder.pop_back();
    return folder;
  }

  const WalkEntryReader& read_;
  FolderWalk& walk_;
};

}  // namespace

FolderWalk WalkFolder(const std::string& folder, const WalkEntryReader& read) {
  FolderWalk walk;
  Walker(read, walk).Walk(WithTrailingSeparator(folder));
  return walk;
}

}  // namespace platform
