#include "package/ByteSource.h"

#include <cstring>

#include "platform/errors.h"

namespace leafbook {

void MemorySource::ReadAt(std::int64_t offset, void* buffer, std::int64_t count) {
  if (offset < 0 || count < 0 || count > Size() - offset) throw platform::EReadError();
  if (count > 0) std::memcpy(buffer, bytes_.data() + offset, static_cast<std::size_t>(count));
}

FileSource::FileSource(const std::string& path) : file_(platform::FileStream::OpenRead(path)), size_(file_.Size()) {}

void FileSource::ReadAt(std::int64_t offset, void* buffer, std::int64_t count) {
  if (offset < 0 || count < 0 || count > size_ - offset) throw platform::EReadError();
  file_.Seek(offset);
  file_.ReadBuffer(buffer, count);
}

}  // namespace leafbook
