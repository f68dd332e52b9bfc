#pragma once
// Maps the paths stored in a Leafbook's entries to safe paths below an extraction folder.
// Entry paths are outside input: normally full paths from the author's Windows machine, but a
// crafted file may hold anything. The mapping looks at the text only, never at the disk:
//   - a "\\?\" or "\\.\" prefix, a UNC server and share, a drive letter and leading
//     separators are dropped; '\' and '/' both separate;
//   - "." parts are dropped and ".." parts taken back lexically; a path that climbs above its
//     start is refused;
//   - in each part, control characters and < > : " | ? * become '_', trailing dots and blanks
//     become '_', and a device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$, CONOUT$,
//     with or without an extension) gets a leading '_';
//   - the folders that all entries share at their start are dropped, so the files keep their
//     structure below their common folder (folder names compared without regard to A-Z case).
// The result never has an empty, "." or ".." part, nor a separator inside a part.

#include <string>
#include <vector>

namespace package {

struct EntryTarget {
  std::vector<std::string> parts;  // folders, then the file name; empty when refused
  std::string refusal;             // why the entry cannot be extracted; empty when it can
};

// One target per entry path, in the same order.
std::vector<EntryTarget> MapEntryPaths(const std::vector<std::string>& entryPaths);

// The parts of one entry path made safe, before the common folder is dropped.
EntryTarget SanitizeEntryPath(const std::string& entryPath);

// The target's parts joined by '/': "pages/a.htm"; empty when it is refused.
std::string JoinedName(const EntryTarget& target);

}  // namespace package
