// Encodes and decodes the same input with the reference codec and the product's codec (both
// through callbacks and over memory) and stops at the first difference.

#include <cstdlib>

#include "compression/lzh.h"
#include "platform/memory_stream.h"
#include "tests/compression/lzh_io.h"
#include "tests/support/lzh_reference.h"

using namespace compression;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes input(data, data + size);
  const auto inputSize = static_cast<std::int32_t>(size);

  VectorSource source{input};
  VectorSink expected;
  const std::int32_t count = reference::LzhEncode(source.Proc(), expected.Proc());
  Require(Encode(input) == expected.data);
  platform::MemoryStream block;
  Require(LzhEncodeBlock(input.data(), inputSize, block) == count);
  Require(Contents(block) == expected.data);

  // The input read as a (most likely damaged) stream.
  const std::int32_t length = size >= 2 ? ((data[0] | (data[1] << 8)) & 0x1FFF) : 0;
  VectorSource referenceSource{input};
  VectorSink referenceOutput;
  reference::LzhDecode(length, referenceSource.Proc(), referenceOutput.Proc());
  Require(Decode(input, length) == referenceOutput.data);
  platform::MemoryStream decoded;
  Require(static_cast<std::size_t>(LzhDecodeBlock(length, input.data(), inputSize, decoded)) ==
          referenceSource.position);
  Require(Contents(decoded) == referenceOutput.data);
  return 0;
}
