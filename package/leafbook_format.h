#pragma once
// The Leafbook file: the one definition of its bytes, shared by the builder and the reader.
//
//   file offset 0 +--------------------------------------+
//                 | stub "extractor.sys", unchanged       |  S bytes; S is stored nowhere
//             S   +--------------------------------------+  header offsets count from here
//                 |     0     4  FileCount                |
//                 |     4   255  BrandName        fixed   |
//                 |   259   255  BrandHomepage    fixed   |
//                 |   514   255  BrandInfo        fixed   |
//                 |   769   255  ProductName      fixed   |
//                 |  1024   255  Version          fixed   |
//                 |  1279  2048  HomepageURL      fixed   |
//                 |  3327  2048  OrderingURL      fixed   |
//                 |  5375  2048  IntroPage        fixed   |
//                 |  7423  2048  HomePage         fixed   |
//                 |  9471  2048  ReservedField    zeros   |
//                 | 11519  2048  SplashScreen     fixed   |
//                 | 13567     1  HeaderFlag = 1           |
//                 | 13568     4  AboutLength n            |
//                 | 13572     n  AboutText (no zero)      |
//                 +--------------------------------------+
//                 | FileCount entries, each:              |
//                 |     0     4  PayloadLength C          |
//                 |     4     4  PathLength P             |
//                 |     8     P  Path (no zero)           |
//                 |   8+P     1  EntryFlag = 0            |
//                 |   9+P     C  Payload (bit stream, then|
//                 |              4-byte UncompressedLength)|
//         T - 8   +--------------------------------------+
//                 | AppendedLength A = T - 8 - S          |  header plus entries, not the trailer
//         T - 4   | Magic 2E 22 6B 3D                     |
//             T   +--------------------------------------+
//
// Integers are 32-bit signed little-endian, never negative; fields follow one another with no
// gaps. A fixed text field of width W holds at most W - 1 text bytes and no zero byte among
// them, then zero bytes up to W, so it always ends in a zero; a reader takes its text up to
// the first zero byte. A counted text is its 32-bit length and then exactly that many bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace package {

inline constexpr std::int32_t kMagic = 0x3D6B222E;  // the bytes 2E 22 6B 3D in file order
inline constexpr std::int32_t kShortTextWidth = 255;
inline constexpr std::int32_t kLongTextWidth = 2048;
// The largest length a 32-bit field can describe: an appended part, a path or a payload.
inline constexpr std::int64_t kLargestLength = INT32_MAX;

inline constexpr std::uint8_t kHeaderFlag = 1;
inline constexpr std::uint8_t kEntryFlag = 0;

// The fixed text fields of the header, in file order.
enum class HeaderText {
  BrandName,
  BrandHomepage,
  BrandInfo,
  ProductName,
  Version,
  HomepageURL,
  OrderingURL,
  IntroPage,
  HomePage,
  ReservedField,  // always zeros
  SplashScreen,
};

struct HeaderTextField {
  HeaderText text;
  const char* name;
  std::int32_t offset;  // from the first header byte
  std::int32_t width;
};

inline constexpr std::array<HeaderTextField, 11> kHeaderTextFields = {{
    {HeaderText::BrandName, "BrandName", 4, kShortTextWidth},
    {HeaderText::BrandHomepage, "BrandHomepage", 259, kShortTextWidth},
    {HeaderText::BrandInfo, "BrandInfo", 514, kShortTextWidth},
    {HeaderText::ProductName, "ProductName", 769, kShortTextWidth},
    {HeaderText::Version, "Version", 1024, kShortTextWidth},
    {HeaderText::HomepageURL, "HomepageURL", 1279, kLongTextWidth},
    {HeaderText::OrderingURL, "OrderingURL", 3327, kLongTextWidth},
    {HeaderText::IntroPage, "IntroPage", 5375, kLongTextWidth},
    {HeaderText::HomePage, "HomePage", 7423, kLongTextWidth},
    {HeaderText::ReservedField, "ReservedField", 9471, kLongTextWidth},
    {HeaderText::SplashScreen, "SplashScreen", 11519, kLongTextWidth},
}};

inline constexpr std::int32_t kFileCountOffset = 0;
inline constexpr std::int32_t kHeaderFlagOffset = 13567;
inline constexpr std::int32_t kAboutLengthOffset = 13568;
inline constexpr std::int32_t kHeaderFixedSize = 13572;  // the header without its About text
inline constexpr std::int32_t kEntryFixedSize = 9;       // PayloadLength, PathLength, EntryFlag
inline constexpr std::int32_t kEntryPathOffset = 8;
inline constexpr std::int32_t kTrailerSize = 8;

constexpr bool FieldsFollowOneAnother() {
  std::int32_t next = kFileCountOffset + 4;
  for (const HeaderTextField& field : kHeaderTextFields) {
    if (field.offset != next) return false;
    next += field.width;
  }
  return next == kHeaderFlagOffset && kHeaderFlagOffset + 1 == kAboutLengthOffset &&
         kAboutLengthOffset + 4 == kHeaderFixedSize;
}
static_assert(FieldsFollowOneAnother(), "the header's fields must follow one another with no gaps");

// Little-endian 32-bit integers.
inline void StoreInt32(std::uint8_t* bytes, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

inline std::int32_t LoadInt32(const std::uint8_t* bytes) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

// The `width` bytes that a fixed text field holds for `value`: its bytes up to its first zero
// byte, at most width - 1 of them, then zero bytes up to `width`.
std::string FixedTextBytes(std::string_view value, std::int32_t width);

}  // namespace package
