#include "package/byte_source.h"

#include <cstring>

#include "platform/errors.h"

namespace package {

bool MemorySource::ReadAt(std::int64_t offset, void* buffer, std::int64_t count) {
  if (offset < 0 || count < 0 || count > Size() - offset) return false;
  if (count > 0) std::memcpy(buffer, bytes_.data() + offset, static_cast<std::size_t>(count));
  return true;
}

FileSource::FileSource(const std::string& path) : file_(platform::FileStream::OpenRead(path)), size_(file_.Size()) {}

bool FileSource::ReadAt(std::int64_t offset, void* buffer, std::int64_t count) {
  if (offset < 0 || count < 0 || count > size_ - offset) return false;
  const std::lock_guard lock(mutex_);
  try {
    file_.Seek(offset);
    file_.ReadBuffer(buffer, count);
    return true;
  } catch (const platform::EStreamError&) {
    return false;  // the reader raises the platform's read error for it
  }
}

}  // namespace package
