#pragma once
// Byte sources and sinks for driving the codec directly in tests.

#include <cstdint>
#include <cstring>
#include <vector>

#include "compression/lzh.h"
#include "tests/support/bytes.h"

// Serves a byte vector and counts every request, including those past its end.
struct VectorSource {
  const Bytes& data;
  std::size_t position = 0;
  std::size_t requestsPastEnd = 0;

  std::uint16_t Read(void* buffer, std::uint16_t count) {
    std::size_t moved = std::min<std::size_t>(count, data.size() - position);
    if (moved == 0) ++requestsPastEnd;
    if (moved > 0) std::memcpy(buffer, data.data() + position, moved);
    position += moved;
    return static_cast<std::uint16_t>(moved);
  }
  compression::TLzhReadProc Proc() { return compression::BindReadProc<&VectorSource::Read>(*this); }
};

struct VectorSink {
  Bytes data;
  std::uint16_t Write(const void* buffer, std::uint16_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    data.insert(data.end(), bytes, bytes + count);
    return count;
  }
  compression::TLzhWriteProc Proc() { return compression::BindWriteProc<&VectorSink::Write>(*this); }
};

inline Bytes Encode(const Bytes& input, std::int32_t* count = nullptr) {
  VectorSource source{input};
  VectorSink sink;
  const std::int32_t read = compression::LzhEncode(source.Proc(), sink.Proc());
  if (count != nullptr) *count = read;
  return sink.data;
}

inline Bytes Decode(const Bytes& stream, std::int32_t length) {
  VectorSource source{stream};
  VectorSink sink;
  compression::LzhDecode(length, source.Proc(), sink.Proc());
  return sink.data;
}
