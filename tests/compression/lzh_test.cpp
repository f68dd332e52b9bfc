// Known streams: the exact bits the viewer expects for small inputs.

#include <gtest/gtest.h>

#include "tests/compression/lzh_io.h"
#include "tests/support/corpus.h"

using namespace compression;

namespace {

struct Vector {
  const char* name;
  Bytes input;
  Bytes stream;
};

void PrintTo(const Vector& v, std::ostream* out) { *out << v.name; }

class LzhKnownVector : public testing::TestWithParam<Vector> {};

TEST_P(LzhKnownVector, EncodesToTheExactStreamAndBack) {
  const Vector& v = GetParam();
  std::int32_t count = -1;
  EXPECT_EQ(Encode(v.input, &count), v.stream);
  EXPECT_EQ(count, static_cast<std::int32_t>(v.input.size()));
  EXPECT_EQ(Decode(v.stream, count), v.input);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, LzhKnownVector,
    testing::Values(
        // The literal of the unwritten slot 4036 (fill 0: 9-bit code 110001100), then padding.
        Vector{"empty", {}, {0xC6, 0x00}},
        // Literal codes 111101101, 111101110, 111101111, then five 0 bits.
        Vector{"abc", ToBytes("abc"), {0xF6, 0xFB, 0xBD, 0xE0}},
        // Literal a, match symbol 256 (10001100), position 0 (000 and six 0 bits), padding.
        Vector{"aaaa", ToBytes("aaaa"), {0xF6, 0xC6, 0x00, 0x00}},
        // Literal a; symbol 313 at position 0 three times; symbol 272 (19 bytes) at position 0.
        Vector{"200a", Bytes(200, 'a'), {0xF6, 0xFB, 0x40, 0x18, 0x80, 0x0C, 0x20, 0x09, 0xC0, 0x00}}),
    [](const testing::TestParamInfo<Vector>& param) { return std::string(param.param.name); });

// A one-byte input is the literal's code in the starting tree: bytes 116 to 255 have the
// 8-bit code b - 116, bytes 0 to 115 the 9-bit code 396 + b.
TEST(LzhCoder, StartingTreeGivesEveryLiteralItsCanonicalCode) {
  for (int b = 0; b < 256; ++b) {
    const Bytes stream = Encode(Bytes{static_cast<std::uint8_t>(b)});
    const Bytes expected =
        b >= 116 ? Bytes{static_cast<std::uint8_t>(b - 116)}
                 : Bytes{static_cast<std::uint8_t>((396 + b) >> 1), static_cast<std::uint8_t>(((396 + b) & 1) << 7)};
    EXPECT_EQ(stream, expected) << "byte " << b;
  }
}

// Every distance from 1 to the window's edge: random bytes (no three of them repeat), then
// their first 60 bytes again, `distance` positions after they first appeared: one match of
// the longest length, at exactly that distance. The round trip shows that the decoder follows
// the distance; the size shows that the encoder sent a match: its symbol and position take
// under 4 bytes, while 60 random literals take more than 40.
TEST(LzhCoder, EveryMatchDistanceIsCodedAsAMatch) {
  constexpr int kEdge = 4036;  // the ring less the lookahead
  constexpr int kRepeat = 60;  // the longest match
  std::vector<int> distances;
  for (int distance = 1; distance < kEdge; distance += distance < 2 * kRepeat ? 1 : 7) distances.push_back(distance);
  distances.push_back(kEdge);
  for (const int distance : distances) {
    const Bytes prefix = corpus::RandomBytes(static_cast<std::size_t>(distance), static_cast<std::uint64_t>(distance));
    Bytes input = prefix;
    for (std::size_t i = 0; i < kRepeat; ++i) input.push_back(input[i]);
    const Bytes stream = Encode(input);
    EXPECT_EQ(Decode(stream, static_cast<std::int32_t>(input.size())), input) << "distance " << distance;
    EXPECT_LE(stream.size(), Encode(prefix).size() + 4) << "the repeat at distance " << distance << " was not a match";
  }
}

}  // namespace
