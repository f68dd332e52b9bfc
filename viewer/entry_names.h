#pragma once
// The names by which the viewer finds a Leafbook's entries: each entry's path below the
// entries' common folder, with '/' between folders ("pages/route.htm"), made safe by the same
// mapping as extraction uses. An entry whose path that mapping refuses has no name and cannot
// be asked for.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace viewer {

inline constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

class EntryNames {
 public:
  // One name per path, in the same order.
  explicit EntryNames(std::vector<std::string> entryPaths);

  std::size_t Count() const { return names_.size(); }
  // The name of entry `index`; empty when its path was refused.
  const std::string& Name(std::size_t index) const { return names_[index]; }
  // Every entry's name, in entry order.
  const std::vector<std::string>& All() const { return names_; }

  // The first entry whose name is `name` as Windows compares file names (letter case folded
  // beyond A-Z, '\' taken for '/'), or kNoEntry. A name that is not found as it stands is
  // tried again read as UTF-8 and converted to Windows-1252: a browser may send a page's
  // non-ASCII link either way.
  std::size_t Find(std::string_view name) const;

  // The first entry whose stored path is `path` as Windows compares paths, or kNoEntry.
  std::size_t FindPath(std::string_view path) const;

 private:
  std::size_t FindExactly(std::string_view name) const;

  std::vector<std::string> paths_;
  std::vector<std::string> names_;
};

}  // namespace viewer
