#pragma once
// What the codec's fuzzers make of their input: a 4-byte little-endian length, then a bit
// stream (or, for the encoder, plain bytes). The length is capped, so that no run spends its
// time expanding a few bytes into megabytes of zeros: at most what the stream's bytes could
// stand for (the strict reader's own bound, 48 bytes per stream byte) and at most 64 KB.
// scripts/fuzz seeds the fuzzers with real streams and their real lengths, which stay as they
// are under the cap.

#include <algorithm>
#include <cstddef>
#include <cstdint>

struct LzhFuzzInput {
  std::int32_t length = 0;
  const std::uint8_t* stream = nullptr;
  std::size_t size = 0;
};

inline constexpr std::int64_t kFuzzMostLength = 64 * 1024;
inline constexpr std::int64_t kFuzzBytesPerStreamByte = 48;

inline LzhFuzzInput ReadLzhFuzzInput(const std::uint8_t* data, std::size_t size) {
  LzhFuzzInput input;
  if (size < 4) return input;
  const std::uint32_t declared = data[0] | (data[1] << 8) | (data[2] << 16) | (std::uint32_t{data[3]} << 24);
  input.stream = data + 4;
  input.size = size - 4;
  const std::int64_t cap =
      std::min<std::int64_t>(kFuzzMostLength, kFuzzBytesPerStreamByte * (static_cast<std::int64_t>(input.size) + 1));
  input.length = static_cast<std::int32_t>(declared % static_cast<std::uint32_t>(cap + 1));
  return input;
}
