#pragma once
// Unpacking a Leafbook's entries below a folder, without exceptions: the one loop behind
// `leafbook extract` and the viewer stub's "/extract" and unpacking fallback.
//
// Each entry's path is mapped with MapEntryPaths (package/entry_paths.h); the folders below
// the extraction folder are made level by level, and a level that is a link or a file stops
// the entry; a folder or (unless replacing) an existing file or link at the entry's own name
// stops it too; only then is the entry expanded with ExpandEntry (so a kept file costs no
// expansion) and written by the folder under a temporary name that takes the final name only
// when the file is complete. One entry that cannot be written never stops the others.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "package/leafbook_layout.h"
#include "platform/work_runner.h"

namespace package {

// What a name below the extraction folder is: the name itself, so a link is a Link whatever
// it points to (on Windows any reparse point, a junction too).
enum class PathKind { Missing, Folder, File, Link };

// A path below the extraction folder: its parts, folders first, each one safe part from
// MapEntryPaths (never empty, ".", ".." or holding a separator).
using RelativePath = std::span<const std::string>;

// The file-system operations that extraction needs, below one extraction folder, supplied by
// each platform. Failures come back as false with a message for the reader of the report.
class IExtractionFolder {
 public:
  virtual ~IExtractionFolder() = default;
  // Creates the extraction folder itself and the folders above it that are missing.
  virtual bool Prepare(std::string& message) = 0;
  // What `path` is. A name that cannot be examined counts as Missing; creating or writing it
  // then reports the failure.
  virtual PathKind KindOf(RelativePath path) = 0;
  // Creates the folder `path`, one level: its parent exists.
  virtual bool CreateFolder(RelativePath path, std::string& message) = 0;
  // Writes `size` bytes as the file `path`, under a temporary name in its folder that takes the
  // final name only once every byte is written; nothing is left under the temporary name on
  // failure. With `replace` a file or link at `path` is replaced (a link itself, never what it
  // points to); without, the write fails if the name has appeared meanwhile.
  virtual bool WriteFile(RelativePath path, const std::uint8_t* bytes, std::size_t size, bool replace,
                         std::string& message) = 0;
  // How `path` is named in messages: the extraction folder's path and the parts, joined.
  virtual std::string Describe(RelativePath path) = 0;
};

// What became of one entry.
struct EntryOutcome {
  enum class Status {
    Written,  // the file is in place
    Refused,  // its path, or what lies in the way, forbids writing it (`message` says why)
    Exists,   // a file or link has its name, and replacing was not asked for (`message`)
    Damaged,  // its payload cannot be expanded (`problem` says why)
    Failed,   // a folder or the file could not be made (`message`)
  };
  Status status = Status::Failed;
  // The entry's name below the extraction folder, parts joined with '/'; empty when refused
  // for its path.
  std::string name;
  std::string message;
  LeafbookProblem problem;
};

// Told about each entry as soon as it is done, in entry order.
class IExtractionObserver {
 public:
  virtual ~IExtractionObserver() = default;
  virtual void EntryDone(std::size_t index, const EntryOutcome& outcome) = 0;
};

struct ExtractionCounts {
  std::size_t written = 0;
  std::size_t failed = 0;  // every status but Written
};

// Writes every entry of `layout` (read from `source`) below `folder`, replacing existing files
// only when `replace`, and tells `observer` about each. False, with `problem` set and nothing
// written, when the extraction folder cannot be made or there is no memory to expand with;
// otherwise true, with the numbers of entries written and not written in `counts`. With a
// `runner`, the entries are expanded on its threads, a few ahead of the one being written (the
// source must then allow reading from several threads), except, unless replacing, those whose
// names are taken when the extraction starts; folders and files are made, and the observer told,
// on the calling thread in entry order all the same.
bool ExtractEntries(IByteSource& source, const LeafbookLayout& layout, IExtractionFolder& folder, bool replace,
                    IExtractionObserver& observer, ExtractionCounts& counts, std::string& problem,
                    platform::IWorkRunner* runner = nullptr);

}  // namespace package
