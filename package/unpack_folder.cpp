#include "package/unpack_folder.h"

namespace package {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
// Fresh names tried before giving up: a clash is rare, a parent that refuses every folder is not.
constexpr int kCreateAttempts = 8;

}  // namespace

std::string UnpackFolderName(std::uint64_t random) {
  std::string name(kUnpackFolderPrefix);
  for (std::size_t digit = kUnpackFolderDigits; digit-- > 0;) name.push_back(kHexDigits[(random >> (4 * digit)) & 0xF]);
  return name;
}

bool IsUnpackFolderName(std::string_view name) {
  if (name.size() != kUnpackFolderPrefix.size() + kUnpackFolderDigits ||
      name.substr(0, kUnpackFolderPrefix.size()) != kUnpackFolderPrefix)
    return false;
  for (const char c : name.substr(kUnpackFolderPrefix.size()))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string UnpackMarkerText(std::string_view name) {
  std::string text = "Vellora Leafbook unpack folder ";
  text += name;
  text += '\n';
  return text;
}

bool UnpackFolder::Create(std::string& problem) {
  Remove();
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    const std::string name = UnpackFolderName(parent_.RandomNumber());
    if (!parent_.CreateFolder(name)) continue;
    hold_ = parent_.CreateMarker(name, UnpackMarkerText(name));
    if (!hold_) {
      parent_.RemoveFolder(name, nullptr);
      problem = "cannot mark a new folder there as an unpack folder";
      return false;
    }
    name_ = name;
    return true;
  }
  problem = "cannot create a private folder there";
  return false;
}

bool UnpackFolder::Remove() {
  if (name_.empty()) return true;
  const bool removed = parent_.RemoveFolder(name_, std::move(hold_));
  name_.clear();
  return removed;
}

SweepCounts SweepUnpackFolders(ITemporaryFolder& parent) {
  SweepCounts counts;
  std::vector<std::string> names;
  counts.listed = parent.ListNames(kUnpackFolderPrefix, names);
  for (const std::string& name : names) {
    if (!IsUnpackFolderName(name) || !parent.IsOwnFolder(name)) continue;
    const std::string expected = UnpackMarkerText(name);
    std::string text;
    std::unique_ptr<IMarkerHold> hold;
    switch (parent.TakeMarker(name, expected.size() + 1, text, hold)) {
      case ITemporaryFolder::MarkerState::Absent:
        continue;
      case ITemporaryFolder::MarkerState::Held:
        ++counts.live;
        continue;
      case ITemporaryFolder::MarkerState::Taken:
        if (text != expected) continue;
        if (parent.RemoveFolder(name, std::move(hold)))
          ++counts.removed;
        else
          ++counts.failed;
    }
  }
  return counts;
}

}  // namespace package
