// The payload: the bit stream followed by the uncompressed length.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "compression/SECompress.h"
#include "compression/lzh_U1.h"
#include "platform/errors.h"
#include "tests/compression/lzh_io.h"
#include "tests/support/corpus.h"

using namespace compression;

namespace {

using ::testing::ThrowsMessage;

using platform::MemoryStream;

void Fill(MemoryStream& stream, const Bytes& bytes) {
  stream.Clear();
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

Bytes CompressBytes(const Bytes& input) {
  MemoryStream source, destination;
  Fill(source, input);
  EXPECT_TRUE(TSECompress().CompressStream(source, destination));
  return Contents(destination);
}

struct Expanded {
  bool ok;
  Bytes output;
  std::int32_t readPos;
};

Expanded ExpandBytes(const Bytes& payload) {
  MemoryStream output;
  Fill(output, ToBytes("earlier content"));
  TCustom_lzh lzh;
  lzh.InputData = payload.data();
  lzh.InputSize = static_cast<std::int32_t>(payload.size());
  lzh.OutputStream = &output;
  const bool ok = lzh.Expand();
  return {ok, Contents(output), lzh.ReadPos};
}

TEST(SECompress, KnownPayloads) {
  EXPECT_EQ(CompressBytes(ToBytes("abc")), (Bytes{0xF6, 0xFB, 0xBD, 0xE0, 0x03, 0x00, 0x00, 0x00}));
  EXPECT_EQ(CompressBytes({}), (Bytes{0xC6, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST(SECompress, SourcePositionDoesNotMatterAndDestinationIsReplaced) {
  const Bytes input = corpus::HtmlText(5000);
  MemoryStream source, destination;
  Fill(source, input);  // position at the end
  Fill(destination, corpus::RandomBytes(20000));
  ASSERT_TRUE(TSECompress().CompressStream(source, destination));
  EXPECT_EQ(source.Position(), 0);
  EXPECT_EQ(destination.Position(), destination.Size());
  EXPECT_EQ(Contents(destination), CompressBytes(input));
}

TEST(SECompress, CompressThenExpandGivesTheSourceBack) {
  for (std::size_t size : {0, 1, 5, 59, 60, 61, 118, 119, 4097, 70000}) {
    const Bytes input = corpus::ExecutableLike(size, size);
    const Expanded expanded = ExpandBytes(CompressBytes(input));
    EXPECT_TRUE(expanded.ok);
    EXPECT_EQ(expanded.output, input) << "size " << size;
  }
}

TEST(SECompress, ExpandOfAnEmptyFilesPayloadWritesAndReadsNothing) {
  const Expanded expanded = ExpandBytes(CompressBytes({}));
  EXPECT_TRUE(expanded.ok);
  EXPECT_TRUE(expanded.output.empty());
  EXPECT_EQ(expanded.readPos, 0);
}

TEST(SECompress, ExpandRefusesPayloadsOfFourBytesOrFewer) {
  for (const Bytes& payload : {Bytes{}, Bytes{1}, Bytes{0, 0, 0, 0}, Bytes{0xC6, 0, 0, 0}}) {
    const Expanded expanded = ExpandBytes(payload);
    EXPECT_FALSE(expanded.ok);
    EXPECT_TRUE(expanded.output.empty());
  }
}

TEST(SECompress, MissingOutputStreamFails) {
  const Bytes input = ToBytes("abc");
  TCustom_lzh lzh;
  lzh.InputData = input.data();
  lzh.InputSize = 3;
  EXPECT_FALSE(lzh.Compress());
  EXPECT_FALSE(lzh.Expand());
}

TEST(SECompress, ProgressIsToldTheBytesLeftAfterEveryRead) {
  struct Seen {
    std::vector<std::int32_t> remaining;
  } seen;
  const Bytes input = ToBytes("abcdefgh");
  MemoryStream output;
  TCustom_lzh lzh;
  lzh.InputData = input.data();
  lzh.InputSize = 8;
  lzh.OutputStream = &output;
  lzh.ProgressData = &seen;
  lzh.ProgressProc = [](std::int32_t remaining, void* data) {
    static_cast<Seen*>(data)->remaining.push_back(remaining);
  };
  ASSERT_TRUE(lzh.Compress());
  ASSERT_GE(seen.remaining.size(), 9u);  // eight bytes, then the end reported at least once
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(seen.remaining[i], static_cast<std::int32_t>(7 - i));
  EXPECT_EQ(seen.remaining.back(), 0);
}

TEST(SECompress, DestinationThatCannotGrowRaisesThePlatformError) {
  const Bytes input = corpus::RandomBytes(10000);
  MemoryStream source;
  MemoryStream destination(4096);
  Fill(source, input);
  EXPECT_THAT([&] { TSECompress().CompressStream(source, destination); },
              ThrowsMessage<platform::EMemoryStreamError>("Out of memory while expanding memory stream"));
}

}  // namespace
