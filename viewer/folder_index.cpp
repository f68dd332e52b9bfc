#include "viewer/folder_index.h"

#include <string>

namespace viewer {

namespace {

constexpr std::string_view kIndexPages[] = {"index.htm", "index.html", "default.htm"};

std::size_t IndexPageOf(const EntryNames& names, const std::string& folder) {
  for (const std::string_view page : kIndexPages) {
    const std::size_t entry = names.Find(std::string(folder).append(page));
    if (entry != kNoEntry) return entry;
  }
  return kNoEntry;
}

}  // namespace

FolderIndex FindFolderIndex(const EntryNames& names, std::string_view path) {
  FolderIndex index;
  if (path.empty() || path.back() == '/') {
    index.entry = IndexPageOf(names, std::string(path));
  } else {
    index.entry = IndexPageOf(names, std::string(path) + "/");
    index.needsSlash = index.entry != kNoEntry;
  }
  return index;
}

}  // namespace viewer
