#include "package/icon_file.h"

#include "package/payloads.h"
#include "package/pe_format.h"

namespace package {

namespace {

// An icon file ("ICO file format"; "The format of icon resources" on Microsoft's developer
// blog for how its entries become a program's icon group): ICONDIR
// (idReserved 0, idType 1, idCount), then idCount ICONDIRENTRY of 16 bytes: bWidth, bHeight,
// bColorCount, bReserved, wPlanes, wBitCount, dwBytesInRes, dwImageOffset.
constexpr std::size_t kIconDirectorySize = 6;
constexpr std::size_t kIconEntrySize = 16;
constexpr std::uint16_t kIconType = 1;  // 2 is a cursor

// A PNG picture: its eight-byte signature, then the IHDR chunk (length 13, "IHDR", width and
// height as big-endian 32-bit numbers, bit depth, colour type, ...).
constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kPngHeaderEnd = 8 + 8 + 13;
constexpr std::uint32_t kLargestIconSide = 256;
constexpr std::uint16_t kPngBitCount = 32;  // what an icon entry says of a PNG image: true colour with alpha
// A bitmap image begins with its BITMAPINFOHEADER, whose first field is its size, 40.
constexpr std::uint32_t kBitmapHeaderSize = 40;

bool StartsWithPngSignature(const std::uint8_t* bytes, std::size_t size) {
  if (size < sizeof kPngSignature) return false;
  for (std::size_t i = 0; i < sizeof kPngSignature; ++i)
    if (bytes[i] != kPngSignature[i]) return false;
  return true;
}

std::uint32_t LoadBigEndian32(const std::uint8_t* bytes) {
  return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
         (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
}

// A PNG file as an icon of one image, sized by its header.
IconImage PngIcon(const std::vector<std::uint8_t>& bytes, const std::string& path) {
  if (bytes.size() < kPngHeaderEnd || LoadBigEndian32(&bytes[8]) != 13 || bytes[12] != 'I' || bytes[13] != 'H' ||
      bytes[14] != 'D' || bytes[15] != 'R') {
    throw EIconError(path, "the PNG picture has no image header");
  }
  const std::uint32_t width = LoadBigEndian32(&bytes[16]);
  const std::uint32_t height = LoadBigEndian32(&bytes[20]);
  if (width == 0 || height == 0 || width > kLargestIconSide || height > kLargestIconSide) {
    throw EIconError(path, "an icon is at most 256 by 256 pixels, the picture is " + std::to_string(width) + " by " +
                               std::to_string(height));
  }
  IconImage image;
  image.width = static_cast<std::uint8_t>(width);  // 256 becomes 0, as the entry writes it
  image.height = static_cast<std::uint8_t>(height);
  image.planes = 1;
  image.bitCount = kPngBitCount;
  image.bytes = bytes;
  return image;
}

}  // namespace

EIconError::EIconError(const std::string& path, const std::string& problem)
    : platform::Exception(path + " cannot be the book's icon: " + problem) {}

std::vector<IconImage> ParseIconFile(const std::vector<std::uint8_t>& bytes, const std::string& path) {
  if (StartsWithPngSignature(bytes.data(), bytes.size())) return {PngIcon(bytes, path)};
  if (bytes.size() < kIconDirectorySize || LoadUint16(&bytes[0]) != 0 || LoadUint16(&bytes[2]) != kIconType) {
    throw EIconError(path, "it is neither an icon file (.ico) nor a PNG picture");
  }
  const std::size_t count = LoadUint16(&bytes[4]);
  if (count == 0) throw EIconError(path, "the icon file holds no image");
  const std::size_t directoryEnd = kIconDirectorySize + count * kIconEntrySize;
  if (directoryEnd > bytes.size()) {
    throw EIconError(path, "the icon file is cut short: it names " + std::to_string(count) +
                               " images, but has no room for their entries");
  }
  std::vector<IconImage> images(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = &bytes[kIconDirectorySize + i * kIconEntrySize];
    const std::uint64_t size = LoadUint32(entry + 8);
    const std::uint64_t offset = LoadUint32(entry + 12);
    const std::string which = "image " + std::to_string(i + 1) + " of " + std::to_string(count);
    if (size == 0 || offset < directoryEnd || offset + size > bytes.size()) {
      throw EIconError(path, which + " claims " + std::to_string(size) + " bytes at offset " + std::to_string(offset) +
                                 ", outside the file's " + std::to_string(bytes.size()) + " bytes");
    }
    const std::uint8_t* data = &bytes[offset];
    const bool isPng = StartsWithPngSignature(data, size);
    if (!isPng && (size < kBitmapHeaderSize || LoadUint32(data) != kBitmapHeaderSize)) {
      throw EIconError(path, which + " is neither a bitmap nor a PNG picture");
    }
    IconImage& image = images[i];
    image.width = entry[0];
    image.height = entry[1];
    image.colorCount = entry[2];
    image.planes = LoadUint16(entry + 4);
    image.bitCount = LoadUint16(entry + 6);
    image.bytes.assign(data, data + size);
  }
  return images;
}

std::vector<IconImage> ReadIconFile(const std::string& path) {
  std::int64_t size = 0;
  platform::FileStream file = OpenSourceFile(path, size);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  file.ReadBuffer(bytes.data(), size);
  return ParseIconFile(bytes, path);
}

}  // namespace package
