#include "viewer/entry_names.h"

#include <utility>

#include "package/entry_paths.h"
#include "viewer/windows_text.h"

namespace viewer {

EntryNames::EntryNames(std::vector<std::string> entryPaths) : paths_(std::move(entryPaths)) {
  const std::vector<package::EntryTarget> targets = package::MapEntryPaths(paths_);
  names_.reserve(targets.size());
  for (const package::EntryTarget& target : targets) names_.push_back(package::JoinedName(target));
}

std::size_t EntryNames::FindExactly(std::string_view name) const {
  if (name.empty()) return kNoEntry;
  for (std::size_t index = 0; index < names_.size(); ++index)
    if (SameWindowsPath(names_[index], name)) return index;
  return kNoEntry;
}

std::size_t EntryNames::Find(std::string_view name) const {
  const std::size_t found = FindExactly(name);
  if (found != kNoEntry) return found;
  std::string latin;
  if (!Utf8ToWindows1252(name, latin) || latin == name) return kNoEntry;
  return FindExactly(latin);
}

std::size_t EntryNames::FindPath(std::string_view path) const {
  if (path.empty()) return kNoEntry;
  for (std::size_t index = 0; index < paths_.size(); ++index)
    if (!names_[index].empty() && SameWindowsPath(paths_[index], path)) return index;
  return kNoEntry;
}

}  // namespace viewer
