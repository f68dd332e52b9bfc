#include "viewer/bitmap.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>

#include "package/leafbook_format.h"

namespace viewer {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An uncompressed bitmap of width x height at bitsPerPixel, with a full colour table below 16 bits.
Bytes MakeBitmap(std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel) {
  const std::size_t colours = bitsPerPixel <= 8 ? (1u << bitsPerPixel) : 0;
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
  const std::size_t bitsOffset = 14 + 40 + 4 * colours;
  Bytes file(bitsOffset + rowBytes * static_cast<std::size_t>(height < 0 ? -height : height), 0);
  file[0] = 'B';
  file[1] = 'M';
  package::StoreInt32(&file[2], static_cast<std::int32_t>(file.size()));
  package::StoreInt32(&file[10], static_cast<std::int32_t>(bitsOffset));
  package::StoreInt32(&file[14], 40);
  package::StoreInt32(&file[18], width);
  package::StoreInt32(&file[22], height);
  file[26] = 1;
  file[28] = static_cast<std::uint8_t>(bitsPerPixel);
  return file;
}

TEST(BitmapTest, AcceptsUncompressedBitmapsOfEveryDepth) {
  for (std::uint16_t bits : {1, 4, 8, 16, 24, 32}) {
    const Bytes file = MakeBitmap(13, 7, bits);
    BitmapLayout layout;
    ASSERT_TRUE(ParseBitmap(file, layout)) << bits;
    EXPECT_EQ(layout.width, 13);
    EXPECT_EQ(layout.height, 7);
    EXPECT_EQ(layout.infoOffset, 14u);
    const std::size_t rowBytes = (std::size_t{13} * bits + 31) / 32 * 4;
    EXPECT_EQ(layout.bitsOffset, file.size() - rowBytes * 7);
  }
  BitmapLayout layout;
  ASSERT_TRUE(ParseBitmap(MakeBitmap(5, -4, 24), layout));  // rows top-down
  EXPECT_EQ(layout.height, 4);
}

TEST(BitmapTest, AcceptsTheSampleSplashPicture) {
  std::ifstream in(VELLORA_SOURCE_DIR "/examples/site/images/splash.bmp", std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  BitmapLayout layout;
  ASSERT_TRUE(ParseBitmap(file, layout));
  EXPECT_GT(layout.width, 0);
}

TEST(BitmapTest, RefusesFilesWhosePartsDoNotFit) {
  const struct {
    const char* what;
    std::size_t offset;  // where to patch a 32-bit value; SIZE_MAX: cut the file short by `value`
    std::int32_t value;
  } cases[] = {
      {"not BM", 0, 0x4D43},
      {"rows past the end", SIZE_MAX, 1},
      {"header size 12", 14, 12},
      {"header past the end", 14, 100000},
      {"zero width", 18, 0},
      {"negative width", 18, -5},
      {"huge width", 18, 100000},
      {"zero height", 22, 0},
      {"huge height", 22, -100000},
      {"two planes", 26, 2 | (8 << 16)},
      {"3 bits per pixel", 26, 1 | (3 << 16)},
      {"RLE8", 30, 1},
      {"JPEG inside", 30, 4},
      {"more colours than the depth holds", 46, 257},
      {"bits inside the colour table", 10, 14 + 40 + 4},
      {"bits past the end", 10, 0x7FFFFFFF},
      {"negative bits offset", 10, -1},
  };
  for (const auto& c : cases) {
    Bytes file = MakeBitmap(16, 16, 8);
    if (c.offset == SIZE_MAX) {
      file.resize(file.size() - static_cast<std::size_t>(c.value));
    } else {
      package::StoreInt32(&file[c.offset], c.value);
    }
    BitmapLayout layout;
    EXPECT_FALSE(ParseBitmap(file, layout)) << c.what;
  }
  BitmapLayout layout;
  EXPECT_FALSE(ParseBitmap(Bytes{'B', 'M'}, layout));
  EXPECT_FALSE(ParseBitmap(Bytes{}, layout));
}

}  // namespace
}  // namespace viewer
