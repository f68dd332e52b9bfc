#pragma once
// A link to a folder of the book ("pages/", or "/" for its root) is answered as a web server
// answers it: with the folder's index page. A folder named without its closing '/' ("pages")
// is first sent on to the name with it, so that the index page's relative links resolve inside
// the folder.

#include <cstddef>
#include <string_view>

#include "viewer/entry_names.h"

namespace viewer {

struct FolderIndex {
  std::size_t entry = kNoEntry;  // the folder's index page, or kNoEntry: `path` is no such folder
  bool needsSlash = false;       // `path` names the folder without its closing '/'
};

// The index page of the folder that `path` (a name as entries are found by, "" for the book's
// root) names: the first of the folder's entries "index.htm", "index.html" and "default.htm"
// that exists. Only for a path that no entry answers itself.
FolderIndex FindFolderIndex(const EntryNames& names, std::string_view path);

}  // namespace viewer
