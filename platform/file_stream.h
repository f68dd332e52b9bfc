#pragma once
// Files as streams, with the framework's messages:
//   "Cannot open file %s"    a file that cannot be opened for reading
//   "Cannot create file %s"  a file that cannot be created (or, for ReplacingFile, put in place)
//   "Stream read error"      a read that cannot deliver all the bytes asked for
//   "Stream write error"     a write that cannot store all its bytes (disk full)
// A stream closes its file in its destructor, on every path.

#include <cstdint>
#include <string>
#include <utility>

namespace platform {

class FileStream {
 public:
  // Opens an existing file for reading; other programs may read it meanwhile, not write it.
  static FileStream OpenRead(const std::string& path);
  // Creates the file anew (an existing one is emptied) for writing, held exclusively.
  static FileStream Create(const std::string& path);

  FileStream(FileStream&&) noexcept;
  FileStream& operator=(FileStream&&) noexcept;
  ~FileStream();

  const std::string& Path() const { return path_; }
  std::int64_t Size() const;
  // Copies up to `count` bytes; returns how many (0 at the end). Raises EReadError on failure.
  std::int64_t Read(void* buffer, std::int64_t count);
  // Reads exactly `count` bytes or raises EReadError.
  void ReadBuffer(void* buffer, std::int64_t count);
  // Moves the position to `offset` bytes from the start; raises EReadError when it cannot.
  void Seek(std::int64_t offset);
  // Writes all `count` bytes or raises EWriteError: a short write is never ignored.
  void WriteBuffer(const void* buffer, std::int64_t count);
  // Closes the file now; raises EWriteError if buffered data cannot be stored.
  void Close();

  // The system's file: a descriptor or a HANDLE, kNoFile when closed.
  using NativeFile = std::intptr_t;
  static constexpr NativeFile kNoFile = -1;

 private:
  FileStream(std::string path, NativeFile file) : path_(std::move(path)), file_(file) {}
  // Closes the file if it is open; false when the system reports a failure.
  bool Release() noexcept;
  friend class ReplacingFile;

  std::string path_;
  NativeFile file_ = kNoFile;
};

// Writes a file under a temporary name in its final folder and moves it over the final path
// only in Commit, once it is complete and closed. Until then, and after any failure, the file
// at the final path stays as it was; the destructor removes an uncommitted temporary file.
//
// Whether the file at the final path may be replaced is found out first, without changing
// it: a read-only file (on POSIX too, where a move would ignore that), one in use, or a folder
// is refused at once, before the caller has done any work. Where a direct create would work
// but the move cannot (a folder that takes no new files, a file that may be written but not
// deleted), the file is written in place instead, as a direct create writes it: a failure
// part-way then leaves it cut short.
class ReplacingFile {
 public:
  // Raises EFCreateError naming `path` when the file there may not be replaced, or when
  // neither a temporary file nor the file itself can be created.
  explicit ReplacingFile(std::string path);
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile();

  FileStream& Stream() { return stream_; }
  // What Commit does with a file or link that has the final name.
  enum class Existing { Replace, Keep };
  // Closes the file and moves it into place; raises EWriteError when the file cannot be
  // closed, and EFCreateError naming the final path when it cannot replace the file there
  // (read-only, in use) or, with Existing::Keep, when anything has the final name (checked
  // and moved in one step, so nothing that appears meanwhile is replaced). A link at the final
  // name is replaced itself, never written through.
  void Commit(Existing existing = Existing::Replace);

 private:
  static FileStream Open(const std::string& path, bool& inPlace);

  std::string path_;
  bool inPlace_ = false;  // written at the final path itself
  FileStream stream_;
  bool committed_ = false;
};

namespace testing {
// Makes every file read fail with EReadError once `bytes` more bytes have been read (a
// damaged disk); a negative value turns the fault off. For tests only.
void SetReadFault(std::int64_t bytes);
// Makes every file write fail with EWriteError once `bytes` more bytes have been written
// (a full disk); a negative value turns the fault off. For tests only.
void SetWriteFault(std::int64_t bytes);
// Makes every temporary file fail to be created, as in a folder that takes no new files
// (true), or lets them be created again (false). For tests only.
void SetTemporaryFileFault(bool on);
}  // namespace testing

}  // namespace platform
