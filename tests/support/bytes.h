#pragma once
// Bytes as the tests, fuzzers and benchmarks handle them: one alias, conversions to and from
// text, and the contents of a memory stream.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory_stream.h"

using Bytes = std::vector<std::uint8_t>;

inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline std::string ToText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Every byte that the memory stream holds, whatever its position.
inline Bytes Contents(const platform::MemoryStream& stream) {
  return Bytes(stream.Memory(), stream.Memory() + stream.Size());
}
