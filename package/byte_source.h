#pragma once
// Leafbook bytes from a block in memory or from a file, for the reader and the tools.

#include <cstdint>
#include <mutex>
#include <span>
#include <string>

#include "package/leafbook_layout.h"
#include "platform/file_stream.h"

namespace package {

// A block in memory, not owned: it must outlive the source.
class MemorySource : public IByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  bool ReadAt(std::int64_t offset, void* buffer, std::int64_t count) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

// A file, open for reading while the source exists. Raises EFOpenError ("Cannot open file
// %s") when it cannot be opened. Its size is taken once, when it is opened. Several threads may
// read at once (one after another).
class FileSource : public IByteSource {
 public:
  explicit FileSource(const std::string& path);
  std::int64_t Size() const override { return size_; }
  bool ReadAt(std::int64_t offset, void* buffer, std::int64_t count) override;

 private:
  platform::FileStream file_;
  std::int64_t size_;
  std::mutex mutex_;  // a read is a seek and a read of the one file
};

}  // namespace package
