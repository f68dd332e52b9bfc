// Round trips at the sizes where the codec changes behaviour, the decoder's reading bounds,
// and damaged streams.

#include <gtest/gtest.h>

#include "compression/lzh.h"
#include "compression/lzh_decoder.h"
#include "tests/compression/lzh_io.h"
#include "tests/support/corpus.h"

using namespace compression;

namespace {

// Sizes around the first read (60), the point from which the fill no longer matters (119),
// the ring (4096), and far enough for the code tree's first rebuild (random bytes code as
// literals, about one symbol a byte; the rebuild comes with the 32455th symbol).
const std::size_t kSizes[] = {0,   1,    2,    3,    59,   60,    61,    118,   119,
                              120, 4095, 4096, 4097, 8192, 32454, 32455, 32456, 100000};

TEST(LzhRoundTrip, BoundarySizesOfEveryDataClass) {
  for (std::size_t size : kSizes) {
    for (const Bytes& input : {corpus::RandomBytes(size), corpus::HtmlText(size), corpus::ExecutableLike(size),
                               corpus::Run(size, 0), corpus::Run(size, ' ')}) {
      std::int32_t count = -1;
      const Bytes stream = Encode(input, &count);
      ASSERT_EQ(count, static_cast<std::int32_t>(size));
      ASSERT_EQ(Decode(stream, count), input) << "size " << size;
    }
  }
}

TEST(LzhRoundTrip, SeveralMegabytesOfMixedData) {
  Bytes input;
  for (const auto& sample : corpus::MixedCorpus(700000))
    input.insert(input.end(), sample.data.begin(), sample.data.end());
  std::int32_t count = -1;
  const Bytes stream = Encode(input, &count);
  ASSERT_EQ(count, static_cast<std::int32_t>(input.size()));
  EXPECT_LT(stream.size(), input.size());
  EXPECT_EQ(Decode(stream, count), input);
}

// The decoder keeps 9 bits buffered, so it may fetch one byte beyond the stream, never two.
TEST(LzhDecoder, ReadsAtMostOneByteBeyondTheStream) {
  for (std::size_t size : kSizes) {
    const Bytes input = corpus::HtmlText(size, size);
    const Bytes stream = Encode(input);
    VectorSource source{stream};
    VectorSink sink;
    LzhDecode(static_cast<std::int32_t>(size), source.Proc(), sink.Proc());
    EXPECT_LE(source.requestsPastEnd, 1u) << "size " << size;
    EXPECT_EQ(sink.data.size(), size);
  }
}

TEST(LzhDecoder, NonPositiveLengthReadsAndWritesNothing) {
  const Bytes stream = Encode(ToBytes("abc"));
  for (std::int32_t length : {0, -1, INT32_MIN}) {
    VectorSource source{stream};
    VectorSink sink;
    LzhDecode(length, source.Proc(), sink.Proc());
    EXPECT_EQ(source.position, 0u);
    EXPECT_EQ(source.requestsPastEnd, 0u);
    EXPECT_TRUE(sink.data.empty());
  }
}

// A crafted length near the 32-bit limit on a short stream: a run bounded by the stream's bits
// ends right after the symbol that passes them, however many bytes the length asks for.
TEST(LzhDecoder, BitLimitEndsARunOfACraftedLengthAtOnce) {
  const Bytes input = corpus::HtmlText(5000);
  const Bytes stream = Encode(input);
  const auto tables = ObtainDecoderTables();
  LzhInput source;
  source.next = stream.data();
  source.end = stream.data() + stream.size();
  source.refill = [](void*, LzhInput&) { return false; };
  std::uint8_t room[4096];
  LzhOutput discard;
  discard.next = room;
  discard.end = room + sizeof room;
  discard.flush = [](void*, LzhOutput& output) { output.next = output.end - sizeof room; };
  const std::int64_t bitLimit = static_cast<std::int64_t>(stream.size()) * 8;

  const LzhDecodeResult result = LzhDecodeRun(*tables, source, discard, INT32_MAX - 20, bitLimit);
  EXPECT_GT(result.bitsUsed, bitLimit);
  EXPECT_LE(result.bitsUsed, bitLimit + 22 + 14) << "the longest symbol: a 22-bit code and 14 position bits";
  EXPECT_GE(result.produced, 5000);
  EXPECT_LT(result.produced, 5000 + 100);
}

// Garbage, truncation and bit flips never fail: the decoder yields the length, or up to 59
// more bytes when a match crosses it.
TEST(LzhDecoder, DamagedStreamsStillYieldTheLength) {
  const Bytes input = corpus::HtmlText(20000);
  const Bytes stream = Encode(input);
  corpus::Random random(7);
  std::vector<Bytes> damaged = {{},
                                Bytes(stream.begin(), stream.begin() + 1),
                                Bytes(stream.begin(), stream.begin() + static_cast<long>(stream.size() / 2)),
                                corpus::RandomBytes(3000, 9),
                                Bytes(500, 0xFF)};
  for (int flips = 0; flips < 20; ++flips) {
    Bytes copy = stream;
    copy[random.Below(static_cast<std::uint32_t>(copy.size()))] ^= static_cast<std::uint8_t>(1u << random.Below(8));
    damaged.push_back(copy);
  }
  for (const Bytes& bad : damaged) {
    const Bytes output = Decode(bad, static_cast<std::int32_t>(input.size()));
    EXPECT_GE(output.size(), input.size());
    EXPECT_LE(output.size(), input.size() + 59);
  }
}

}  // namespace
