// Feeds arbitrary bytes to the decoder (as a stream, with a length taken from the input) and
// round-trips them through the encoder. The decoder must never fail or overrun, and must
// yield between length and length + 59 bytes.

#include <cstdlib>

#include "tests/compression/lzh_io.h"

using namespace compression;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes input(data, data + size);
  const std::int32_t length = size >= 2 ? ((data[0] | (data[1] << 8)) & 0x1FFF) : 0;
  const Bytes output = Decode(input, length);
  if (output.size() < static_cast<std::size_t>(length) || output.size() > static_cast<std::size_t>(length) + 59)
    std::abort();

  std::int32_t count = -1;
  const Bytes stream = Encode(input, &count);
  if (count != static_cast<std::int32_t>(size) || Decode(stream, count) != input) std::abort();
  return 0;
}
