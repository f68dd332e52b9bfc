#pragma once
// A growable block of bytes with a read/write position, the in-memory stream that the
// compressor reads from and writes to.
//
// Contract:
// - Write copies bytes at Position(), growing Size() when it writes past the end, and moves
//   Position() behind them. Growing that fails (no memory, or past the stream's limit) raises
//   EMemoryStreamError ("Out of memory while expanding memory stream") and leaves the stream
//   as it was.
// - Read copies up to the requested count from Position() and returns how many it copied
//   (0 at or past the end); it never raises.
// - Memory() is the block itself, valid until the next call that changes the size.

#include <cstddef>
#include <cstdint>

namespace platform {

class MemoryStream {
 public:
  static constexpr std::int64_t kNoLimit = INT64_MAX;

  // limit: the most bytes the stream may ever hold; tests use it to stand for a full memory.
  explicit MemoryStream(std::int64_t limit = kNoLimit) : limit_(limit) {}
  ~MemoryStream();
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  std::uint8_t* Memory() { return data_; }
  const std::uint8_t* Memory() const { return data_; }
  std::int64_t Size() const { return size_; }
  std::int64_t Position() const { return position_; }
  void SetPosition(std::int64_t position) { position_ = position < 0 ? 0 : position; }

  // Grows (new bytes are zero) or shrinks the stream; the position stays where it was.
  void SetSize(std::int64_t size);
  // Empties the stream and releases its memory: size 0, position 0.
  void Clear();

  std::int64_t Read(void* buffer, std::int64_t count);
  void Write(const void* buffer, std::int64_t count);

 private:
  // Makes room for at least `needed` bytes; raises EMemoryStreamError when it cannot.
  void Reserve(std::int64_t needed);

  std::uint8_t* data_ = nullptr;
  std::int64_t size_ = 0;
  std::int64_t capacity_ = 0;
  std::int64_t position_ = 0;
  std::int64_t limit_;
};

}  // namespace platform
