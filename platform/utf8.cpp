#include "platform/utf8.h"

#include <array>

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The characters of Windows-1252's bytes 80 to 9F (the rest match Latin-1).
constexpr std::array<char16_t, 32> kWindows1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The length of the well-formed sequence at `at`, or 0 when it is malformed or cut short.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = SequenceLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

char32_t Windows1252Character(std::uint8_t byte) {
  return byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : byte;
}

void AppendUtf8(std::string& utf8, char32_t character) {
  const auto put = [&](std::uint32_t value) { utf8.push_back(static_cast<char>(value)); };
  if (character < 0x80) {
    put(character);
  } else if (character < 0x800) {
    put(0xC0 | (character >> 6));
    put(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    put(0xE0 | (character >> 12));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  } else {
    put(0xF0 | (character >> 18));
    put(0x80 | ((character >> 12) & 0x3F));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  }
}

char32_t NextUtf8Character(std::string_view utf8, std::size_t& at) {
  const std::size_t length = SequenceLength(utf8, at);
  if (length == 0) {
    ++at;
    return kReplacement;
  }
  const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<std::uint8_t>(utf8[at + i])); };
  char32_t character = length == 1 ? byte(0) : byte(0) & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) character = (character << 6) | (byte(i) & 0x3F);
  at += length;
  return character;
}

std::size_t CompleteUtf8Prefix(std::string_view utf8) {
  // A character is at most 4 bytes: only the last 3 can belong to an unfinished one.
  const std::size_t size = utf8.size();
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<std::uint8_t>(utf8[size - back]);
    if ((byte & 0xC0) == 0x80) continue;          // a continuation byte: look further back
    if (byte < 0xC0 || byte > 0xF4) return size;  // ASCII, or a byte no character begins with
    const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    return needed > back ? size - back : size;
  }
  return size;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string utf16;
  utf16.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t character = NextUtf8Character(utf8, at);
    if (character < 0x10000) {
      utf16.push_back(static_cast<char16_t>(character));
    } else {
      utf16.push_back(static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10)));
      utf16.push_back(static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF)));
    }
  }
  return utf16;
}

std::u16string TextToUtf16(std::string_view text) {
  if (IsValidUtf8(text)) return Utf8ToUtf16(text);
  std::u16string utf16;
  utf16.reserve(text.size());
  // Every character of Windows-1252 lies in the Basic Multilingual Plane: one UTF-16 unit.
  for (const char byte : text)
    utf16.push_back(static_cast<char16_t>(Windows1252Character(static_cast<std::uint8_t>(byte))));
  return utf16;
}

}  // namespace platform
