#pragma once
// Every file below a folder, as an author means "this whole site": the walk behind a folder
// dropped on the wizard's list and behind `leafbook pack`.
//
// Order: a folder's own files first, then each of its sub-folders in turn, walked the same
// way; files and sub-folders each sorted by name with the letters A to Z compared without
// case (names that differ only in case keep a fixed order: byte order breaks the tie). So the
// order is the same on every file system and in every run.
//
// Left out, and reported with the reason (never silently):
// - hidden and system files and folders, and every name that starts with a dot (".git",
//   ".DS_Store"); a folder left out is reported once, its contents are not walked;
// - links to folders (symbolic links, and on Windows junctions and every other reparse point
//   on a folder): never followed, so a link to a parent folder cannot make the walk loop;
// - a sub-folder that cannot be read (the walk goes on with the others);
// - on Windows, names that the ANSI code page cannot spell, and paths of MAX_PATH characters
//   or more, which the rest of the system (whose file calls are ANSI) could not open.
// Entries that are neither a file nor a folder (a link to nothing, a device, a pipe) are no
// files and are passed over, as Add passes over a path without a file.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace platform {

struct WalkSkip {
  std::string path;  // the full path of the file or folder left out
  SkipReason reason;

  bool operator==(const WalkSkip&) const = default;
};

struct FolderWalk {
  std::vector<std::string> files;  // full paths (the folder given, then the names), in walk order
  std::vector<WalkSkip> skipped;   // in walk order
};

using WalkEntryReader = std::function<std::optional<std::vector<WalkEntry>>(const std::string& folder)>;

// Walks everything below `folder` (with or without a separator at its end) in the order
// above. A top folder that cannot be read is reported like any other unreadable folder.
// `read` lists one folder: the system's listing (ReadWalkEntries) unless a test gives another. Never raises
// for the file system's answers.
FolderWalk WalkFolder(const std::string& folder, const WalkEntryReader& read = ReadWalkEntries);

}  // namespace platform
