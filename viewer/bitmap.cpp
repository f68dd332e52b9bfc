#include "viewer/bitmap.h"

#include "package/leafbook_format.h"

namespace viewer {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::int32_t kLargestSide = 16384;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB
constexpr std::uint32_t kBitFields = 3;     // BI_BITFIELDS

std::uint16_t Load16(const std::uint8_t* bytes) { return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)); }

}  // namespace

bool ParseBitmap(const std::uint8_t* file, std::size_t size, BitmapLayout& layout) {
  if (size < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M') return false;
  const std::uint8_t* info = file + kFileHeaderSize;
  const auto infoSize = static_cast<std::uint32_t>(package::LoadInt32(info));
  const std::int32_t width = package::LoadInt32(info + 4);
  const std::int32_t height = package::LoadInt32(info + 8);
  const std::uint16_t planes = Load16(info + 12);
  const std::uint16_t bitsPerPixel = Load16(info + 14);
  const auto compression = static_cast<std::uint32_t>(package::LoadInt32(info + 16));
  const auto coloursUsed = static_cast<std::uint32_t>(package::LoadInt32(info + 32));
  const auto bitsOffset = static_cast<std::uint32_t>(package::LoadInt32(file + 10));

  if (infoSize < kInfoHeaderSize || infoSize > size - kFileHeaderSize || planes != 1) return false;
  if (width <= 0 || width > kLargestSide || height == 0 || height < -kLargestSide || height > kLargestSide)
    return false;
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 &&
      bitsPerPixel != 32)
    return false;
  const bool bitFields = compression == kBitFields && (bitsPerPixel == 16 || bitsPerPixel == 32);
  if (compression != kUncompressed && !bitFields) return false;

  // The colour table (or the three masks of BI_BITFIELDS in a 40-byte header) follows the header.
  std::uint64_t colours = 0;
  if (bitsPerPixel <= 8) {
    const std::uint32_t most = 1u << bitsPerPixel;
    if (coloursUsed > most) return false;
    colours = coloursUsed == 0 ? most : coloursUsed;
  }
  const std::uint64_t masks = bitFields && infoSize == kInfoHeaderSize ? 12 : 0;
  const std::uint64_t tableEnd = kFileHeaderSize + std::uint64_t{infoSize} + masks + 4 * colours;
  const std::uint64_t rowBytes = (std::uint64_t{static_cast<std::uint32_t>(width)} * bitsPerPixel + 31) / 32 * 4;
  const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -std::int64_t{height} : height);
  if (tableEnd > size || bitsOffset < tableEnd || bitsOffset > size || rowBytes * rows > size - bitsOffset)
    return false;

  layout.infoOffset = kFileHeaderSize;
  layout.bitsOffset = bitsOffset;
  layout.width = width;
  layout.height = static_cast<std::int32_t>(rows);
  return true;
}

}  // namespace viewer
