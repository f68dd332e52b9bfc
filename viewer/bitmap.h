#pragma once
// A Windows bitmap file (.bmp) held in memory, checked before anything draws it: the splash
// picture comes from the Leafbook, which is outside input.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace viewer {

// Where the parts of a checked bitmap file lie in its bytes.
struct BitmapLayout {
  std::size_t infoOffset = 0;  // the BITMAPINFOHEADER (or a later version) and its colours
  std::size_t bitsOffset = 0;  // the pixel rows
  std::int32_t width = 0;
  std::int32_t height = 0;  // positive; the rows run bottom-up or top-down as the file says
};

// True, filling `layout`, when `file` is an uncompressed Windows bitmap ("BM", an info header
// of 40 bytes or more, one plane, 1, 4, 8, 16, 24 or 32 bits per pixel, BI_RGB or, for 16 and
// 32 bits, BI_BITFIELDS) of at most 16384 pixels a side whose colour table and rows all lie
// inside `file`.
bool ParseBitmap(const std::uint8_t* file, std::size_t size, BitmapLayout& layout);
inline bool ParseBitmap(const std::vector<std::uint8_t>& file, BitmapLayout& layout) {
  return ParseBitmap(file.data(), file.size(), layout);
}

}  // namespace viewer
