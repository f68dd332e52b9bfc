#pragma once
// Links in the file system. Code that writes below a folder it was given (extracting a
// Leafbook) checks every level, so that a link planted there cannot lead its writes elsewhere.

#include <string>

namespace platform {

// True when `path` itself is a symbolic link, or on Windows any reparse point (a junction
// too), whether or not its target exists. False when nothing is there.
bool IsLink(const std::string& path);

}  // namespace platform
