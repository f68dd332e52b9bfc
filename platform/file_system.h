#pragma once
// Files and folders: existence tests, links, creating one folder level, listing a folder.
// None of these raise: they answer with true/false or an empty list, and callers decide
// what a failure means.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// True when `path` names an existing folder.
bool FolderExists(const std::string& path);

// True when `path` names an existing file that is no folder.
bool FileExists(const std::string& path);

// True when `path` itself is a symbolic link, or on Windows any reparse point (a junction
// too), whether or not its target exists. False when nothing is there. Code that writes below
// a folder it was given (extracting a Leafbook) checks every level, so that a link planted
// there cannot lead its writes elsewhere.
bool IsLink(const std::string& path);

// Creates the folder `path`, one level only: its parent must exist. False when the folder
// could not be created (its parent is missing, it exists already, access is denied, the name
// is not usable).
bool CreateFolder(const std::string& path);

// Gives the file, folder or link `from` the name `to` on the same volume, in one step and never
// replacing anything: false when `to` exists, or the move cannot be made.
bool MoveWithoutReplacing(const std::string& from, const std::string& to);

// Creates the folder `path` and every missing folder above it. True when `path` is a folder
// at the end; false otherwise, with `failed` naming the level that could not be created.
bool CreateFolders(const std::string& path, std::string& failed);

// Attribute bits of a folder entry, with the values the Windows file system uses. POSIX
// listings set kFolder only.
namespace file_attributes {
inline constexpr std::uint32_t kReadOnly = 0x01;
inline constexpr std::uint32_t kHidden = 0x02;
inline constexpr std::uint32_t kSystem = 0x04;
inline constexpr std::uint32_t kVolumeLabel = 0x08;
inline constexpr std::uint32_t kFolder = 0x10;
}  // namespace file_attributes

struct FolderEntry {
  std::string name;          // the entry's name, without its folder
  std::uint32_t attributes;  // file_attributes bits

  bool IsFolder() const { return (attributes & file_attributes::kFolder) != 0; }
};

// The entries of `folder` whose names match `pattern`, folders included, in the order in
// which the file system returns them (nothing is sorted). `folder` ends in its separator (or
// is empty for the current folder); the search is for `folder` followed by `pattern`.
// Patterns use '*' (any run of characters) and '?' (any one character), compared without
// regard to the case of A to Z; "*.*" matches every name, with or without a dot.
// Entries marked hidden or system, and volume labels, are passed over; on POSIX a name that
// starts with a dot counts as hidden, so "." and ".." never appear there (Windows returns
// them for every folder but a drive's root). A folder that is missing or cannot be read
// gives an empty list; a failure part-way ends the list there.
std::vector<FolderEntry> ListFolder(const std::string& folder, const std::string& pattern);

// Why a folder walk (folder_walk.h) leaves a file or folder out.
enum class SkipReason {
  Hidden,           // hidden or system, or a name that starts with a dot
  FolderLink,       // a link to a folder, not followed
  Unreadable,       // a folder whose entries could not be read
  OutsideCodePage,  // a name the ANSI code page cannot spell (Windows)
  TooLong,          // a path too long for the system's ANSI file calls (Windows)
};

// One entry of a folder as a folder walk sees it.
struct WalkEntry {
  enum class Kind { File, Folder, Skipped, Other };
  std::string name;
  Kind kind;
  SkipReason reason = SkipReason::Hidden;  // for Kind::Skipped
};

// The entries of `folder` ("." and ".." left out), in any order, for a folder walk: hidden
// and system entries and dot names are Skipped (Hidden); a link to a folder, and on Windows
// any reparse point on a folder (a junction), is Skipped (FolderLink), never followed; a link
// to a file is that file; on Windows a name outside the ANSI code page, or a path of
// MAX_PATH characters or more, is Skipped too; what is neither file nor folder (a link to
// nothing, a device) is Other. `folder` ends in its separator. Nothing when the folder cannot
// be read, or its listing fails part-way.
std::optional<std::vector<WalkEntry>> ReadWalkEntries(const std::string& folder);

}  // namespace platform
