#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>

#include "package/temporary_folder.h"

namespace package {

namespace {

// A descriptor, closed on every path.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_;
};

class LockedMarker : public IMarkerHold {
 public:
  explicit LockedMarker(Descriptor file) : file_(std::move(file)) {}

 private:
  Descriptor file_;  // closing it ends the lock
};

// Opens the folder `name` in `parent` as a folder of this user's, never through a link.
Descriptor OpenOwnFolder(int parent, const char* name) {
  Descriptor folder(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (!folder.IsOpen() || ::fstat(folder.Get(), &info) != 0 || info.st_uid != ::geteuid()) return Descriptor();
  return folder;
}

// The names in the open folder `folder` that begin with `prefix` ("." and ".." left out);
// false when it cannot be read.
bool NamesIn(int folder, std::string_view prefix, std::vector<std::string>& names) {
  const int copy = ::dup(folder);
  if (copy < 0) return false;
  DIR* listing = ::fdopendir(copy);
  if (listing == nullptr) {
    ::close(copy);
    return false;
  }
  ::rewinddir(listing);
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != ".." && name.substr(0, prefix.size()) == prefix) names.emplace_back(name);
  }
  const bool complete = errno == 0;
  ::closedir(listing);
  return complete;
}

// Removes everything in the open folder `folder` except `keep`, never following a link.
bool RemoveContents(int folder, const char* keep) {
  std::vector<std::string> names;
  bool removed = NamesIn(folder, {}, names);
  for (const std::string& name : names) {
    if (keep != nullptr && name == keep) continue;
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      removed = removed && errno == ENOENT;
      continue;
    }
    if (S_ISDIR(info.st_mode)) {
      const Descriptor inner(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      removed = inner.IsOpen() && RemoveContents(inner.Get(), nullptr) && removed;
      removed = ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0 && removed;
    } else {
      removed = ::unlinkat(folder, name.c_str(), 0) == 0 && removed;
    }
  }
  return removed;
}

class PosixTemporaryFolder : public ITemporaryFolder {
 public:
  explicit PosixTemporaryFolder(std::string path) : path_(std::move(path)) {}

  bool ListNames(std::string_view prefix, std::vector<std::string>& names) override {
    const Descriptor parent = OpenParent();
    return parent.IsOpen() && NamesIn(parent.Get(), prefix, names);
  }

  bool IsOwnFolder(const std::string& name) override {
    const Descriptor parent = OpenParent();
    struct stat info {};
    return parent.IsOpen() && ::fstatat(parent.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
  }

  std::uint64_t RandomNumber() override {
    std::uint64_t random = 0;
    if (::getrandom(&random, sizeof random, 0) == static_cast<ssize_t>(sizeof random)) return random;
    // Without the system's randomness a clash is likelier, never harmful: a taken name is
    // passed over.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return (static_cast<std::uint64_t>(now.tv_sec) << 32) ^ static_cast<std::uint64_t>(now.tv_nsec) ^
           (static_cast<std::uint64_t>(::getpid()) << 48);
  }

  bool CreateFolder(const std::string& name) override {
    const Descriptor parent = OpenParent();
    return parent.IsOpen() && ::mkdirat(parent.Get(), name.c_str(), 0700) == 0;
  }

  std::unique_ptr<IMarkerHold> CreateMarker(const std::string& name, const std::string& text) override {
    const Descriptor parent = OpenParent();
    if (!parent.IsOpen()) return nullptr;
    const Descriptor folder = OpenOwnFolder(parent.Get(), name.c_str());
    if (!folder.IsOpen()) return nullptr;
    Descriptor marker(
        ::openat(folder.Get(), kUnpackMarkerName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!marker.IsOpen()) return nullptr;
    // Locked before its text is written: a sweep that finds the whole text finds it held.
    bool made = ::flock(marker.Get(), LOCK_EX | LOCK_NB) == 0;
    for (std::size_t written = 0; made && written < text.size();) {
      const ssize_t moved = ::write(marker.Get(), text.data() + written, text.size() - written);
      made = moved > 0 || (moved < 0 && errno == EINTR);
      if (moved > 0) written += static_cast<std::size_t>(moved);
    }
    if (!made) {
      ::unlinkat(folder.Get(), kUnpackMarkerName, 0);
      return nullptr;
    }
    return std::make_unique<LockedMarker>(std::move(marker));
  }

  MarkerState TakeMarker(const std::string& name, std::size_t limit, std::string& text,
                         std::unique_ptr<IMarkerHold>& hold) override {
    const Descriptor parent = OpenParent();
    if (!parent.IsOpen()) return MarkerState::Absent;
    const Descriptor folder = OpenOwnFolder(parent.Get(), name.c_str());
    if (!folder.IsOpen()) return MarkerState::Absent;
    Descriptor marker(::openat(folder.Get(), kUnpackMarkerName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!marker.IsOpen() || ::fstat(marker.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
      return MarkerState::Absent;
    if (::flock(marker.Get(), LOCK_EX | LOCK_NB) != 0) return MarkerState::Held;
    text.assign(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
      const ssize_t moved = ::read(marker.Get(), text.data() + got, limit - got);
      if (moved < 0 && errno == EINTR) continue;
      if (moved <= 0) break;
      got += static_cast<std::size_t>(moved);
    }
    text.resize(got);
    hold = std::make_unique<LockedMarker>(std::move(marker));
    return MarkerState::Taken;
  }

  bool RemoveFolder(const std::string& name, std::unique_ptr<IMarkerHold> hold) override {
    const Descriptor parent = OpenParent();
    if (!parent.IsOpen()) return false;
    const Descriptor folder = OpenOwnFolder(parent.Get(), name.c_str());
    if (!folder.IsOpen() || !RemoveContents(folder.Get(), kUnpackMarkerName)) return false;
    if (::unlinkat(folder.Get(), kUnpackMarkerName, 0) != 0 && errno != ENOENT) return false;
    hold.reset();
    return ::unlinkat(parent.Get(), name.c_str(), AT_REMOVEDIR) == 0;
  }

 private:
  Descriptor OpenParent() const { return Descriptor(::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); }

  std::string path_;
};

}  // namespace

std::unique_ptr<ITemporaryFolder> OpenTemporaryFolder(const std::string& path) {
  return std::make_unique<PosixTemporaryFolder>(path);
}

}  // namespace package
