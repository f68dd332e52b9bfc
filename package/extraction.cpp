#include "package/extraction.h"

#include <memory>
#include <new>
#include <vector>

#include "package/entry_paths.h"

namespace package {

namespace {

// Stops the entry with `status`, naming `path` and what is wrong with it. Returns false.
bool Stop(EntryOutcome& outcome, EntryOutcome::Status status, IExtractionFolder& folder, RelativePath path,
          const char* what) {
  outcome.status = status;
  outcome.message = folder.Describe(path);
  outcome.message += what;
  return false;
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
        return Stop(outcome, EntryOutcome::Status::Refused, folder, path, " is a link; links are not followed");
      case PathKind::File:
        return Stop(outcome, EntryOutcome::Status::Refused, folder, path, " is a file where a folder is needed");
      case PathKind::Missing:
        if (folder.CreateFolder(path, outcome.message)) continue;
        outcome.status = EntryOutcome::Status::Failed;
        return false;
    }
  }
  return true;
}

// Sets `outcome` for one entry.
void ExtractEntry(IByteSource& source, const LeafbookLayout& layout, std::size_t index, const EntryTarget& target,
                  IExtractionFolder& folder, bool replace, compression::LzhDecoderTables& tables,
                  EntryOutcome& outcome) {
  outcome.name = JoinedName(target);
  if (!target.refusal.empty()) {
    outcome.status = EntryOutcome::Status::Refused;
    outcome.message = target.refusal;
    return;
  }
  if (!PrepareFolders(folder, target.parts, outcome)) return;

  const RelativePath path(target.parts);
  const PathKind kind = folder.KindOf(path);
  if (kind == PathKind::Folder) {
    Stop(outcome, EntryOutcome::Status::Refused, folder, path, " is a folder");
    return;
  }
  if (!replace && kind != PathKind::Missing) {
    Stop(outcome, EntryOutcome::Status::Exists, folder, path, " exists");
    return;
  }
  ExpandedFile file;
  if (!ExpandEntry(source, layout, index, tables, file, outcome.problem))
    outcome.status = EntryOutcome::Status::Damaged;
  else if (folder.WriteFile(path, file.bytes.get(), static_cast<std::size_t>(file.size), replace, outcome.message))
    outcome.status = EntryOutcome::Status::Written;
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

  const std::vector<EntryTarget> targets = MapEntryPaths(EntryPaths(layout));

  for (std::size_t index = 0; index < targets.size(); ++index) {
    EntryOutcome outcome;
    ExtractEntry(source, layout, index, targets[index], folder, replace, *tables, outcome);
    if (outcome.status == EntryOutcome::Status::Written)
      ++counts.written;
    else
      ++counts.failed;
    observer.EntryDone(index, outcome);
  }
  return true;
}

}  // namespace package
