#include "platform/file_stream.h"

#include <atomic>
#include <utility>

#include "platform/errors.h"
#include "platform/file_stream_system.h"

namespace platform {

namespace {
std::atomic<std::int64_t> readFaultBudget{-1};
std::atomic<std::int64_t> writeFaultBudget{-1};
std::atomic<bool> temporaryFileFault{false};

// Cuts `chunk` to what a fault budget still allows; false when the budget is spent.
bool TakeFromBudget(std::atomic<std::int64_t>& budget, std::int64_t& chunk) {
  const std::int64_t left = budget.load();
  if (left < 0) return true;
  if (left == 0) return false;
  if (chunk > left) chunk = left;
  budget -= chunk;
  return true;
}
}  // namespace

namespace testing {
void SetReadFault(std::int64_t bytes) { readFaultBudget = bytes; }
void SetWriteFault(std::int64_t bytes) { writeFaultBudget = bytes; }
void SetTemporaryFileFault(bool on) { temporaryFileFault = on; }
}  // namespace testing

FileStream::FileStream(FileStream&& other) noexcept
    : path_(std::move(other.path_)), file_(std::exchange(other.file_, kNoFile)) {}

FileStream& FileStream::operator=(FileStream&& other) noexcept {
  if (this != &other) {
    Release();
    path_ = std::move(other.path_);
    file_ = std::exchange(other.file_, kNoFile);
  }
  return *this;
}

FileStream::~FileStream() { Release(); }

bool FileStream::Release() noexcept {
  if (file_ == kNoFile) return true;
  return file_system::Close(std::exchange(file_, kNoFile));
}

FileStream FileStream::OpenRead(const std::string& path) {
  const NativeFile file = file_system::OpenForReading(path);
  if (file == kNoFile) throw EFOpenError(path);
  return FileStream(path, file);
}

FileStream FileStream::Create(const std::string& path) {
  const NativeFile file = file_system::CreateForWriting(path);
  if (file == kNoFile) throw EFCreateError(path);
  return FileStream(path, file);
}

std::int64_t FileStream::Size() const {
  const std::int64_t size = file_ == kNoFile ? -1 : file_system::SizeOf(file_);
  if (size < 0) throw EReadError();
  return size;
}

std::int64_t FileStream::Read(void* buffer, std::int64_t count) {
  if (file_ == kNoFile) throw EReadError();
  std::int64_t total = 0;
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  while (total < count) {
    std::int64_t chunk = count - total;
    if (!TakeFromBudget(readFaultBudget, chunk)) throw EReadError();
    const std::int64_t moved = file_system::ReadSome(file_, bytes + total, chunk);
    if (moved < 0) throw EReadError();
    if (moved == 0) break;
    total += moved;
  }
  return total;
}

void FileStream::ReadBuffer(void* buffer, std::int64_t count) {
  if (count > 0 && Read(buffer, count) != count) throw EReadError();
}

void FileStream::Seek(std::int64_t offset) {
  if (file_ == kNoFile || offset < 0 || !file_system::SeekTo(file_, offset)) throw EReadError();
}

void FileStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count <= 0) return;
  if (file_ == kNoFile) throw EWriteError();
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  std::int64_t total = 0;
  while (total < count) {
    std::int64_t chunk = count - total;
    if (!TakeFromBudget(writeFaultBudget, chunk)) throw EWriteError();
    const std::int64_t moved = file_system::WriteSome(file_, bytes + total, chunk);
    if (moved <= 0) throw EWriteError();
    total += moved;
  }
}

void FileStream::Close() {
  if (!Release()) throw EWriteError();
}

ReplacingFile::ReplacingFile(std::string path) : path_(std::move(path)), stream_(Open(path_, inPlace_)) {}

FileStream ReplacingFile::Open(const std::string& path, bool& inPlace) {
  using file_system::Replacement;
  const Replacement replacement = file_system::ProbeReplacement(path);
  if (replacement == Replacement::Refused) throw EFCreateError(path);
  if (replacement != Replacement::InPlaceOnly) {
    std::string temporaryPath;
    const FileStream::NativeFile file =
        temporaryFileFault ? FileStream::kNoFile : file_system::CreateTemporaryBeside(path, temporaryPath);
    if (file != FileStream::kNoFile) return FileStream(temporaryPath, file);
    if (replacement == Replacement::NoFile) throw EFCreateError(path);
  }
  inPlace = true;
  return FileStream::Create(path);
}

ReplacingFile::~ReplacingFile() {
  if (committed_ || inPlace_) return;
  stream_.Release();
  file_system::RemoveFile(stream_.Path());
}

void ReplacingFile::Commit(Existing existing) {
  stream_.Close();
  if (!inPlace_ && !file_system::MoveIntoPlace(stream_.Path(), path_, existing == Existing::Replace))
    throw EFCreateError(path_);
  committed_ = true;
}

}  // namespace platform
