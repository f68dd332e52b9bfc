#include "platform/memory_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/errors.h"

namespace platform {

namespace {
constexpr std::int64_t kMinimumCapacity = 8192;
}

MemoryStream::~MemoryStream() { std::free(data_); }

void MemoryStream::Reserve(std::int64_t needed) {
  if (needed <= capacity_) return;
  if (needed > limit_ || static_cast<std::uint64_t>(needed) > SIZE_MAX) throw EMemoryStreamError();
  // Grow geometrically so that byte-by-byte writes stay linear; fall back to the exact size
  // when the doubled block cannot be had.
  std::int64_t wanted =
      std::min(limit_, std::max({needed, kMinimumCapacity, capacity_ < limit_ / 2 ? capacity_ * 2 : limit_}));
  auto* grown = static_cast<std::uint8_t*>(std::realloc(data_, static_cast<std::size_t>(wanted)));
  if (grown == nullptr && wanted > needed) {
    wanted = needed;
    grown = static_cast<std::uint8_t*>(std::realloc(data_, static_cast<std::size_t>(wanted)));
  }
  if (grown == nullptr) throw EMemoryStreamError();
  data_ = grown;
  capacity_ = wanted;
}

void MemoryStream::SetSize(std::int64_t size) {
  if (size < 0) size = 0;
  Reserve(size);
  if (size > size_) std::memset(data_ + size_, 0, static_cast<std::size_t>(size - size_));
  size_ = size;
}

void MemoryStream::Clear() {
  std::free(data_);
  data_ = nullptr;
  size_ = capacity_ = position_ = 0;
}

std::int64_t MemoryStream::Read(void* buffer, std::int64_t count) {
  const std::int64_t available = size_ - position_;
  const std::int64_t moved = std::min(count, available);
  if (moved <= 0) return 0;
  std::memcpy(buffer, data_ + position_, static_cast<std::size_t>(moved));
  position_ += moved;
  return moved;
}

void MemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return;
  if (count > limit_ - position_) throw EMemoryStreamError();
  const std::int64_t end = position_ + count;
  Reserve(end);
  // A position set beyond the end leaves a gap, which reads as zeros.
  if (position_ > size_) std::memset(data_ + size_, 0, static_cast<std::size_t>(position_ - size_));
  std::memcpy(data_ + position_, buffer, static_cast<std::size_t>(count));
  position_ = end;
  size_ = std::max(size_, end);
}

}  // namespace platform
