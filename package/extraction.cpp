#include "package/extraction.h"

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

// An entry's file, expanded ahead of its writing or as it is written.
struct Expansion {
  bool tried = false;  // ExpandEntry ran
  bool expanded = false;
  ExpandedFile file;
  LeafbookProblem problem;
};

// Sets `outcome` for entry `index` of `layout`, whose path is mapped as `target`. The entry is
// expanded with `tables` only once nothing stops it, unless `expansion` was tried ahead, so that
// an entry refused or kept (a file has its name) is never expanded.
void ExtractEntry(IByteSource& source, const LeafbookLayout& layout, std::size_t index, const EntryTarget& target,
                  IExtractionFolder& folder, bool replace, compression::LzhDecoderTables& tables, Expansion& expansion,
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
  if (!expansion.tried)
    expansion.expanded = ExpandEntry(source, layout, index, tables, expansion.file, expansion.problem);
  if (!expansion.expanded) {
    outcome.status = EntryOutcome::Status::Damaged;
    outcome.problem = expansion.problem;
  } else if (folder.WriteFile(path, expansion.file.bytes.get(), static_cast<std::size_t>(expansion.file.size), replace,
                              outcome.message)) {
    outcome.status = EntryOutcome::Status::Written;
  }
}

// Counts the entry's outcome and tells the observer.
void Report(std::size_t index, const EntryOutcome& outcome, ExtractionCounts& counts, IExtractionObserver& observer) {
  if (outcome.status == EntryOutcome::Status::Written)
    ++counts.written;
  else
    ++counts.failed;
  observer.EntryDone(index, outcome);
}

// The entries expanded as ordered work and written in entry order. Unless replacing, the
// entries whose names are taken when the work starts are not expanded ahead: they are kept, and
// should the name be free by their turn, they are expanded then, with the calling thread's tables.
class Extraction final : public platform::IOrderedWork {
 public:
  Extraction(IByteSource& source, const LeafbookLayout& layout, IExtractionFolder& folder, bool replace,
             IExtractionObserver& observer, ExtractionCounts& counts, JobTables& tables, unsigned jobs)
      : source_(source),
        layout_(layout),
        folder_(folder),
        replace_(replace),
        observer_(observer),
        counts_(counts),
        tables_(tables),
        jobs_(jobs),
        targets_(MapEntryPaths(EntryPaths(layout))),
        ahead_(targets_.size()),
        expansions_(targets_.size()) {
    for (std::size_t index = 0; index < targets_.size(); ++index)
      ahead_[index] = targets_[index].refusal.empty() &&
                      (replace || folder.KindOf(RelativePath(targets_[index].parts)) == PathKind::Missing);
  }

  std::size_t Count() const { return targets_.size(); }

  void Make(std::size_t index, unsigned job) override {
    Expansion& expansion = expansions_[index];
    if (!ahead_[index]) return;
    expansion.tried = true;
    expansion.expanded = ExpandEntry(source_, layout_, index, tables_[job], expansion.file, expansion.problem);
  }
  void Take(std::size_t index) override {
    EntryOutcome outcome;
    ExtractEntry(source_, layout_, index, targets_[index], folder_, replace_, tables_[jobs_], expansions_[index],
                 outcome);
    expansions_[index] = Expansion();
    Report(index, outcome, counts_, observer_);
  }
  std::int64_t Cost(std::size_t index) const override {
    return ahead_[index] ? layout_.entries[index].PayloadLength : 0;
  }

 private:
  IByteSource& source_;
  const LeafbookLayout& layout_;
  IExtractionFolder& folder_;
  bool replace_;
  IExtractionObserver& observer_;
  ExtractionCounts& counts_;
  JobTables& tables_;  // one per job, and the calling thread's last
  unsigned jobs_;
  const std::vector<EntryTarget> targets_;
  std::vector<bool> ahead_;  // expanded ahead, on the jobs' threads
  std::vector<Expansion> expansions_;
};

}  // namespace

bool ExtractEntries(IByteSource& source, const LeafbookLayout& layout, IExtractionFolder& folder, bool replace,
                    IExtractionObserver& observer, ExtractionCounts& counts, std::string& problem,
                    platform::IWorkRunner* runner) {
  counts = ExtractionCounts();
  const unsigned jobs = runner != nullptr ? runner->Jobs() : 0;
  JobTables tables(jobs + 1);
  if (!tables.Made()) {
    problem = "there is no memory to expand the entries with";
    return false;
  }
  if (!folder.Prepare(problem)) return false;
  if (runner != nullptr) {
    Extraction extraction(source, layout, folder, replace, observer, counts, tables, jobs);
    runner->Run(extraction.Count(), extraction);
    return true;
  }
  // On this thread alone, one entry after another: without the ordered work's code, which the
  // viewer stub (that never passes a runner) then does not carry.
  const std::vector<EntryTarget> targets = MapEntryPaths(EntryPaths(layout));
  for (std::size_t index = 0; index < targets.size(); ++index) {
    Expansion expansion;
    EntryOutcome outcome;
    ExtractEntry(source, layout, index, targets[index], folder, replace, tables[0], expansion, outcome);
    Report(index, outcome, counts, observer);
  }
  return true;
}

}  // namespace package
