#include "package/extraction.h"

#include <memory>
#include <new>
#include <vector>

#include "package/entry_paths.h"

namespace package {

namespace {

std::string JoinedName(const std::vector<std::string>& parts) {
  std::string name;
  for (const std::string& part : parts) {
    if (!name.empty()) name.push_back('/');
    name += part;
  }
  return name;
}

// Makes the folders of `parts` below the extraction folder, level by level. False, with
// `outcome` set, when a level is a link or a file or cannot be made.
bool PrepareFolders(IExtractionFolder& folder, const std::vector<std::string>& parts, EntryOutcome& outcome) {
  const RelativePath all(parts);
  for (std::size_t level = 1; level < parts.size(); ++level) {
    const RelativePath path = all.first(level);
    switch (folder.KindOf(path)) {
      case PathKind::Folder:
        continue;
      case PathKind::Link:
        outcome.status = EntryOutcome::Status::Refused;
        outcome.message = folder.Describe(path) + " is a link; links are not followed";
        return false;
      case PathKind::File:
        outcome.status = EntryOutcome::Status::Refused;
        outcome.message = folder.Describe(path) + " is a file where a folder is needed";
        return false;
      case PathKind::Missing:
        if (folder.CreateFolder(path, outcome.message)) continue;
        outcome.status = EntryOutcome::Status::Failed;
        return false;
    }
  }
  return true;
}

EntryOutcome ExtractEntry(IByteSource& source, const LeafbookLayout& layout, std::size_t index,
                          const EntryTarget& target, IExtractionFolder& folder, bool replace,
                          compression::LzhDecoderTables& tables) {
  EntryOutcome outcome;
  outcome.name = JoinedName(target.parts);
  if (!target.refusal.empty()) {
    outcome.status = EntryOutcome::Status::Refused;
    outcome.message = target.refusal;
    return outcome;
  }
  if (!PrepareFolders(folder, target.parts, outcome)) return outcome;

  const RelativePath path(target.parts);
  const PathKind kind = folder.KindOf(path);
  if (kind == PathKind::Folder) {
    outcome.status = EntryOutcome::Status::Refused;
    outcome.message = folder.Describe(path) + " is a folder";
    return outcome;
  }
  if (!replace && kind != PathKind::Missing) {
    outcome.status = EntryOutcome::Status::Exists;
    outcome.message = folder.Describe(path) + " exists";
    return outcome;
  }

  ExpandedFile file;
  if (!ExpandEntry(source, layout, index, tables, file, outcome.problem)) {
    outcome.status = EntryOutcome::Status::Damaged;
    return outcome;
  }
  if (!folder.WriteFile(path, file.bytes.get(), static_cast<std::size_t>(file.size), replace, outcome.message)) {
    outcome.status = EntryOutcome::Status::Failed;
    return outcome;
  }
  outcome.status = EntryOutcome::Status::Written;
  return outcome;
}

}  // namespace

bool ExtractEntries(IByteSource& source, const LeafbookLayout& layout, IExtractionFolder& folder, bool replace,
                    IExtractionObserver& observer, ExtractionCounts& counts, std::string& problem) {
  counts = ExtractionCounts();
  const std::unique_ptr<compression::LzhDecoderTables> tables(new (std::nothrow) compression::LzhDecoderTables);
  if (!tables) {
    problem = "there is no memory to expand the entries with";
    return false;
  }
  if (!folder.Prepare(problem)) return false;

  std::vector<std::string> paths;
  paths.reserve(layout.entries.size());
  for (const LeafbookEntry& entry : layout.entries) paths.push_back(entry.Path);
  const std::vector<EntryTarget> targets = MapEntryPaths(paths);

  for (std::size_t index = 0; index < targets.size(); ++index) {
    const EntryOutcome outcome = ExtractEntry(source, layout, index, targets[index], folder, replace, *tables);
    if (outcome.status == EntryOutcome::Status::Written)
      ++counts.written;
    else
      ++counts.failed;
    observer.EntryDone(index, outcome);
  }
  return true;
}

}  // namespace package
