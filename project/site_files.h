#pragma once
// A whole site at once: the files that dropped files and folders stand for, as the file list
// takes them (for the wizard's drop and for `leafbook pack`), and the one message that says
// what was left out and why.

#include <string>
#include <vector>

#include "platform/folder_walk.h"
#include "project/project_settings.h"

namespace project {

struct SiteFiles {
  std::vector<std::string> paths;           // in order: each dropped path in turn, a folder's files in walk order
  std::vector<platform::WalkSkip> skipped;  // what the folder walks left out
};

// For each path in turn: a folder gives every file below it (platform::WalkFolder), a file
// itself; a path with neither behind it is passed over without a word, as Add passes over a
// chosen path without a file. Duplicates are not removed here: the file list's rule does that.
SiteFiles CollectSiteFiles(const std::vector<std::string>& dropped);

// The rows that `paths` add to a file list that holds `listed`, as Add adds them: a path
// that a listed row or an earlier path already has (letters A to Z compared without case) is
// skipped; Name and Folder are the path's parts. Checks a set, not the list, for each path, so
// that thousands of paths take no longer than a look each.
std::vector<ProjectFile> FilesToAdd(const std::vector<ProjectFile>& listed, const std::vector<std::string>& paths);

// The message for what was left out: a first line with the count, then one line per reason
// with its count; the folders that could not be read, the links and the names that cannot be
// used are named (up to ten per reason, then how many more). Lines end in CR LF as the
// wizard's messages do. Empty when nothing was skipped.
std::string LeftOutMessage(const std::vector<platform::WalkSkip>& skipped);

}  // namespace project
