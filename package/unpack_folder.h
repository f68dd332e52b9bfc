#pragma once
// Private folders to unpack a Leafbook into, and the sweep of those that a program which was
// killed left behind. Without exceptions: the viewer stub uses it.
//
// An unpack folder is made fresh in a parent folder (the user's temporary folder for the
// viewer) under a name of a fixed prefix and a random part, and holds a marker file whose text
// names the folder. The program that made it holds the marker (an open handle that shares no
// delete access on Windows, an advisory lock on POSIX) until the folder is removed, so a sweep
// tells a live folder from one whose program is gone. The sweep removes only folders of the
// user's own, never links, whose name has the pattern and whose marker is a plain file,
// not held, holding the expected text; it never follows a link inside them either.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace package {

inline constexpr std::string_view kUnpackFolderPrefix = "vellora-leafbook-";
inline constexpr std::size_t kUnpackFolderDigits = 16;  // lowercase hexadecimal
inline constexpr const char* kUnpackMarkerName = "unpack.marker";

// The name of the unpack folder for the random number `random`.
std::string UnpackFolderName(std::uint64_t random);
// True when `name` is exactly such a name: the prefix and 16 lowercase hexadecimal digits.
bool IsUnpackFolderName(std::string_view name);
// The text of the marker of the unpack folder `name`.
std::string UnpackMarkerText(std::string_view name);

// A marker held open (and locked); releasing it is destroying it.
class IMarkerHold {
 public:
  virtual ~IMarkerHold() = default;
};

// The system's side: the operations on the children of one parent folder, by name. Each
// platform supplies it (package/temporary_folder.h).
class ITemporaryFolder {
 public:
  virtual ~ITemporaryFolder() = default;

  // The names of the parent's children that begin with `prefix` (on Windows in any letter
  // case: the system's search does the sifting there). False when it cannot be listed.
  virtual bool ListNames(std::string_view prefix, std::vector<std::string>& names) = 0;
  // True when the child `name` is a folder of this user's: not a link, not a file.
  virtual bool IsOwnFolder(const std::string& name) = 0;
  // A random number for a fresh name.
  virtual std::uint64_t RandomNumber() = 0;
  // Creates the child folder `name`, open to this user only. False when anything has that
  // name already or it cannot be made.
  virtual bool CreateFolder(const std::string& name) = 0;
  // Creates the marker in the child folder `name` as a new file (never through a link), takes
  // hold of it and writes `text` into it. Null, with no marker left, when any step fails.
  virtual std::unique_ptr<IMarkerHold> CreateMarker(const std::string& name, const std::string& text) = 0;

  enum class MarkerState {
    Absent,  // no marker that is a plain file of this user's in a folder of this user's
    Held,    // someone holds it: its folder is in use
    Taken,   // it is ours to hold now; its text was read
  };
  // Opens the marker of the child folder `name`, never through a link, and takes hold of it
  // when nobody holds it; `text` gets at most `limit` bytes of it.
  virtual MarkerState TakeMarker(const std::string& name, std::size_t limit, std::string& text,
                                 std::unique_ptr<IMarkerHold>& hold) = 0;
  // Removes everything in the child folder `name` but its marker, never following a link (a
  // link is removed itself); only when all of that is gone, the marker and the folder too.
  // `hold` (the folder's marker, or null) is released on the way. False when anything is
  // left: the folder then keeps its marker, no longer held, for a later sweep.
  virtual bool RemoveFolder(const std::string& name, std::unique_ptr<IMarkerHold> hold) = 0;
};

// One fresh unpack folder, removed with everything in it when the object goes.
class UnpackFolder {
 public:
  explicit UnpackFolder(ITemporaryFolder& parent) : parent_(parent) {}
  UnpackFolder(const UnpackFolder&) = delete;
  UnpackFolder& operator=(const UnpackFolder&) = delete;
  ~UnpackFolder() { Remove(); }

  // Makes the folder and its held marker under a fresh name. False, with `problem` set,
  // when no fresh folder can be made.
  bool Create(std::string& problem);
  // The folder's name in the parent; empty before Create and after Remove.
  const std::string& Name() const { return name_; }
  // Removes the folder now (see ITemporaryFolder::RemoveFolder). True when it is gone, or
  // was never made.
  bool Remove();

 private:
  ITemporaryFolder& parent_;
  std::string name_;
  std::unique_ptr<IMarkerHold> hold_;
};

struct SweepCounts {
  bool listed = false;      // the parent could be listed
  std::size_t removed = 0;  // stale folders removed
  std::size_t live = 0;     // folders whose marker is held, left alone
  std::size_t failed = 0;   // stale folders that could not be removed (wholly)
};

// Removes the stale unpack folders among the children of `parent` and touches nothing else.
SweepCounts SweepUnpackFolders(ITemporaryFolder& parent);

}  // namespace package
