#pragma once
// Random access to the bytes of a file or of a block in memory, for the Leafbook reader.

#include <cstdint>
#include <span>
#include <string>

#include "platform/file_stream.h"

namespace leafbook {

class IByteSource {
 public:
  virtual ~IByteSource() = default;
  virtual std::int64_t Size() const = 0;
  // Copies `count` bytes starting at `offset`; the caller keeps offset + count <= Size().
  // Raises EReadError ("Stream read error") when the bytes cannot be had.
  virtual void ReadAt(std::int64_t offset, void* buffer, std::int64_t count) = 0;
};

// A block in memory, not owned: it must outlive the source.
class MemorySource : public IByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  void ReadAt(std::int64_t offset, void* buffer, std::int64_t count) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

// A file, open for reading while the source exists. Raises EFOpenError ("Cannot open file
// %s") when it cannot be opened. Its size is taken once, when it is opened.
class FileSource : public IByteSource {
 public:
  explicit FileSource(const std::string& path);
  std::int64_t Size() const override { return size_; }
  void ReadAt(std::int64_t offset, void* buffer, std::int64_t count) override;

 private:
  platform::FileStream file_;
  std::int64_t size_;
};

}  // namespace leafbook
