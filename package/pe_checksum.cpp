#include "package/pe_checksum.h"

namespace package {

void PeChecksum::Add(const std::uint8_t* bytes, std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) {
    // A byte at an even offset is a word's low byte, at an odd offset its high byte.
    sum_ += (length_ + i) % 2 == 0 ? bytes[i] : static_cast<std::uint64_t>(bytes[i]) << 8;
  }
  length_ += count;
  sum_ = (sum_ & 0xFFFFFFFF) + (sum_ >> 32);  // far from overflowing: at most 2^16 per byte
}

std::uint32_t PeChecksum::Value() const {
  std::uint64_t folded = sum_;
  while (folded > 0xFFFF) folded = (folded & 0xFFFF) + (folded >> 16);
  return static_cast<std::uint32_t>(folded + static_cast<std::uint64_t>(length_));
}

}  // namespace package
