#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>

#include "platform/file_stream_system.h"
#include "platform/file_system.h"
#include "platform/paths.h"

namespace platform::file_system {

namespace {

NativeFile Wrap(int fd) { return fd < 0 ? FileStream::kNoFile : fd; }
int Fd(NativeFile file) { return static_cast<int>(file); }

}  // namespace

NativeFile OpenForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FileStream::kNoFile;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return FileStream::kNoFile;
  }
  return fd;
}

NativeFile CreateForWriting(const std::string& path) {
  return Wrap(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

NativeFile CreateTemporaryBeside(const std::string& finalPath, std::string& temporaryPath) {
  static std::atomic<unsigned> counter{0};
  // A short dot-name of our own (a name made from a long final name would pass the longest
  // name the file system takes), hidden from folder listings while it exists.
  const std::string stem = FolderPart(finalPath, PathStyle::Posix) + ".lb-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = stem + std::to_string(counter++) + ".tmp";
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temporaryPath = candidate;
      return Wrap(fd);
    }
    if (errno != EEXIST) return FileStream::kNoFile;
  }
  return FileStream::kNoFile;
}

std::int64_t SizeOf(NativeFile file) {
  struct stat info {};
  return ::fstat(Fd(file), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
}

bool SeekTo(NativeFile file, std::int64_t offset) {
  return ::lseek(Fd(file), static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

std::int64_t ReadSome(NativeFile file, void* buffer, std::int64_t count) {
  for (;;) {
    const ssize_t moved = ::read(Fd(file), buffer, static_cast<std::size_t>(count < INT_MAX ? count : INT_MAX));
    if (moved >= 0 || errno != EINTR) return moved;
  }
}

std::int64_t WriteSome(NativeFile file, const void* buffer, std::int64_t count) {
  for (;;) {
    const ssize_t moved = ::write(Fd(file), buffer, static_cast<std::size_t>(count < INT_MAX ? count : INT_MAX));
    if (moved >= 0 || errno != EINTR) return moved;
  }
}

bool Close(NativeFile file) { return ::close(Fd(file)) == 0; }

Replacement ProbeReplacement(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return Replacement::NoFile;
  // A move replaces a link itself, never what it points to.
  if (S_ISLNK(info.st_mode)) return Replacement::ByMove;
  if (!S_ISREG(info.st_mode)) return Replacement::Refused;
  // A move would replace a read-only file regardless; Windows refuses to, and so do we. A
  // file without any write permission is read-only even for the superuser.
  const bool readOnly = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
  return readOnly ? Replacement::Refused : Replacement::ByMove;
}

bool MoveIntoPlace(const std::string& from, const std::string& to, bool replace) {
  return replace ? ::rename(from.c_str(), to.c_str()) == 0 : MoveWithoutReplacing(from, to);
}

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

}  // namespace platform::file_system
