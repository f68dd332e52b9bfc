// Feeds arbitrary bit streams to the decoder (tests/compression/lzh_fuzz_input.h says how the
// input is read). The decoder must never fail or overrun: it yields between length and
// length + 59 bytes, and a run held to the stream's own bits yields the same bytes up to where
// it stopped, stopping early only when the stream ran past its end. Tables and buffers are
// made once, not per run. (The encoder, which only ever sees the author's own files, is
// fuzzed against the reference codec by lzh_differential_fuzzer.)

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "compression/lzh_decoder.h"
#include "tests/compression/lzh_fuzz_input.h"

using namespace compression;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Output room for the longest run; `produced` counts what went into it.
struct Room {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kFuzzMostLength + kLzhMostOverrun);
  LzhOutput Output() {
    LzhOutput output;
    output.next = bytes.data();
    output.end = bytes.data() + bytes.size();
    output.flush = [](void*, LzhOutput&) {};  // the room holds all that a run can produce
    return output;
  }
};

LzhInput Block(const std::uint8_t* data, std::size_t size) {
  LzhInput input;
  input.next = data;
  input.end = data + size;
  input.refill = [](void*, LzhInput&) { return false; };
  return input;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto tables = std::make_unique<LzhDecoderTables>();
  static Room whole, limited;
  const LzhFuzzInput input = ReadLzhFuzzInput(data, size);

  LzhInput stream = Block(input.stream, input.size);
  LzhOutput output = whole.Output();
  const LzhDecodeResult result = LzhDecodeRun(*tables, stream, output, input.length, kNoBitLimit);
  Require(result.produced == output.next - whole.bytes.data());
  Require(result.produced >= input.length && result.produced <= std::int64_t{input.length} + kLzhMostOverrun);
  Require(input.length > 0 || (result.produced == 0 && result.bitsUsed == 0));

  const std::int64_t bitLimit = static_cast<std::int64_t>(input.size) * 8;
  LzhInput limitedStream = Block(input.stream, input.size);
  LzhOutput limitedOutput = limited.Output();
  const LzhDecodeResult held = LzhDecodeRun(*tables, limitedStream, limitedOutput, input.length, bitLimit);
  if (result.bitsUsed <= bitLimit) {
    Require(held.produced == result.produced && held.bitsUsed == result.bitsUsed);
  } else {
    Require(held.bitsUsed > bitLimit && held.bitsUsed <= result.bitsUsed && held.produced <= result.produced);
  }
  Require(std::memcmp(limited.bytes.data(), whole.bytes.data(), static_cast<std::size_t>(held.produced)) == 0);
  return 0;
}
