// Encodes and decodes the same input with the reference codec and the product's codec and
// stops at the first difference; what the product encodes must decode to the input again. The
// input is read as tests/compression/lzh_fuzz_input.h says: its bytes after the length are
// encoded as plain data and decoded as a (most likely damaged) stream. The product's block
// runs are compared on every input; its runs through callbacks, one byte per call, which cost
// as much again, on the inputs whose length field has its top bit set (about half of them).

#include <cstdlib>

#include "compression/lzh.h"
#include "platform/memory_stream.h"
#include "tests/compression/lzh_fuzz_input.h"
#include "tests/compression/lzh_io.h"
#include "tests/support/lzh_reference.h"

using namespace compression;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const LzhFuzzInput fuzzInput = ReadLzhFuzzInput(data, size);
  const bool viaCallbacks = size >= 4 && (data[3] & 0x80) != 0;
  const Bytes input(fuzzInput.stream, fuzzInput.stream + fuzzInput.size);
  const auto inputSize = static_cast<std::int32_t>(input.size());

  VectorSource source{input};
  VectorSink expected;
  expected.data.reserve(input.size() + input.size() / 8 + 16);
  const std::int32_t count = reference::LzhEncode(source.Proc(), expected.Proc());
  platform::MemoryStream block;
  Require(LzhEncodeBlock(input.data(), inputSize, block) == count);
  Require(Contents(block) == expected.data);
  if (viaCallbacks) Require(Encode(input) == expected.data);
  platform::MemoryStream roundTrip;
  LzhDecodeBlock(count, block.Memory(), static_cast<std::int32_t>(block.Size()), roundTrip);
  Require(Contents(roundTrip) == input);

  VectorSource referenceSource{input};
  VectorSink referenceOutput;
  referenceOutput.data.reserve(static_cast<std::size_t>(fuzzInput.length) + kLzhMostOverrun);
  reference::LzhDecode(fuzzInput.length, referenceSource.Proc(), referenceOutput.Proc());
  platform::MemoryStream decoded;
  Require(static_cast<std::size_t>(LzhDecodeBlock(fuzzInput.length, input.data(), inputSize, decoded)) ==
          referenceSource.position);
  Require(Contents(decoded) == referenceOutput.data);
  if (viaCallbacks) Require(Decode(input, fuzzInput.length) == referenceOutput.data);
  return 0;
}
