// The product's codec against the readable reference implementation: the same streams, the
// same decoded bytes (damaged streams included) and the same number of bytes read, through
// callbacks and over memory blocks alike.

#include <gtest/gtest.h>

#include "compression/lzh.h"
#include "platform/memory_stream.h"
#include "tests/compression/lzh_io.h"
#include "tests/support/corpus.h"
#include "tests/support/lzh_reference.h"

using namespace compression;

namespace {

struct Decoded {
  Bytes output;
  std::size_t bytesRead;
};

Decoded ReferenceDecode(const Bytes& stream, std::int32_t length) {
  VectorSource source{stream};
  VectorSink sink;
  reference::LzhDecode(length, source.Proc(), sink.Proc());
  return {sink.data, source.position};
}

void ExpectSameAsReference(const Bytes& input, const std::string& what) {
  VectorSource referenceSource{input};
  VectorSink referenceSink;
  const std::int32_t referenceCount = reference::LzhEncode(referenceSource.Proc(), referenceSink.Proc());
  const Bytes& expected = referenceSink.data;

  std::int32_t count = -1;
  ASSERT_EQ(Encode(input, &count), expected) << what << ": callbacks";
  ASSERT_EQ(count, referenceCount) << what;

  platform::MemoryStream block;
  ASSERT_EQ(LzhEncodeBlock(input.data(), static_cast<std::int32_t>(input.size()), block), referenceCount) << what;
  ASSERT_EQ(Contents(block), expected) << what << ": block";

  // Decoding, with the four length bytes of a payload behind the stream as the reader sees it.
  Bytes payload = expected;
  payload.insert(payload.end(), {0x12, 0x34, 0x56, 0x78});
  const Decoded reference = ReferenceDecode(payload, count);
  ASSERT_EQ(reference.output, input) << what;
  ASSERT_EQ(Decode(payload, count), input) << what << ": callbacks";
  platform::MemoryStream decoded;
  ASSERT_EQ(static_cast<std::size_t>(
                LzhDecodeBlock(count, payload.data(), static_cast<std::int32_t>(payload.size()), decoded)),
            reference.bytesRead)
      << what;
  ASSERT_EQ(Contents(decoded), input) << what << ": block";
}

TEST(LzhDifferential, StreamsEqualTheReferenceForEveryClassAndSize) {
  corpus::Random sizes(11);
  std::vector<std::size_t> lengths = {0,   1,   2,    3,    4,    59,   60,   61,    62,   118,
                                      119, 120, 4095, 4096, 4097, 4155, 8191, 32455, 70000};
  for (int i = 0; i < 12; ++i) lengths.push_back(sizes.Below(20000));
  for (std::size_t size : lengths) {
    const auto seed = static_cast<std::uint64_t>(size) * 31 + 5;
    ExpectSameAsReference(corpus::HtmlText(size, seed), "html " + std::to_string(size));
    ExpectSameAsReference(corpus::ExecutableLike(size, seed), "executable " + std::to_string(size));
    ExpectSameAsReference(corpus::RandomBytes(size, seed), "random " + std::to_string(size));
    ExpectSameAsReference(corpus::Run(size, static_cast<std::uint8_t>(size)), "run " + std::to_string(size));
  }
  ExpectSameAsReference(corpus::Bitmap24(200, 150), "bitmap");
}

// Inputs built to stress the match tree: few symbols (deep trees of long common prefixes),
// periodic data with every period up to past the lookahead, and keys that differ only far in.
TEST(LzhDifferential, StreamsEqualTheReferenceOnMatchTreeStress) {
  corpus::Random random(21);
  for (int alphabet : {2, 3, 4, 16}) {
    Bytes input(30000);
    for (auto& byte : input) byte = static_cast<std::uint8_t>('a' + random.Below(static_cast<std::uint32_t>(alphabet)));
    ExpectSameAsReference(input, "alphabet " + std::to_string(alphabet));
  }
  for (int period = 1; period <= 70; period += 3) {
    Bytes input(5000);
    for (std::size_t i = 0; i < input.size(); ++i)
      input[i] = static_cast<std::uint8_t>(i % static_cast<std::size_t>(period));
    ExpectSameAsReference(input, "period " + std::to_string(period));
  }
  Bytes farDifferences;
  for (int block = 0; block < 400; ++block) {
    Bytes line(64, 'x');
    line[static_cast<std::size_t>(random.Below(64))] = static_cast<std::uint8_t>('0' + random.Below(4));
    farDifferences.insert(farDifferences.end(), line.begin(), line.end());
  }
  ExpectSameAsReference(farDifferences, "far differences");
}

// Garbage decodes to the same bytes, and reads as far, as with the reference.
TEST(LzhDifferential, DamagedStreamsDecodeAsTheReferenceDoes) {
  corpus::Random random(31);
  const Bytes good = Encode(corpus::HtmlText(30000));
  for (int trial = 0; trial < 40; ++trial) {
    Bytes stream = trial % 2 == 0 ? corpus::RandomBytes(random.Below(3000), static_cast<std::uint64_t>(trial)) : good;
    if (trial % 2 == 1) {
      stream.resize(random.Below(static_cast<std::uint32_t>(stream.size())));
      if (!stream.empty()) stream[random.Below(static_cast<std::uint32_t>(stream.size()))] ^= 0x10;
    }
    const auto length = static_cast<std::int32_t>(random.Below(40000));
    const Decoded reference = ReferenceDecode(stream, length);
    EXPECT_EQ(Decode(stream, length), reference.output) << trial;
    platform::MemoryStream decoded;
    EXPECT_EQ(static_cast<std::size_t>(
                  LzhDecodeBlock(length, stream.data(), static_cast<std::int32_t>(stream.size()), decoded)),
              reference.bytesRead)
        << trial;
    EXPECT_EQ(Contents(decoded), reference.output) << trial;
  }
}

}  // namespace
