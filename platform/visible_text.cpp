#include "platform/visible_text.h"

#include <algorithm>
#include <cstdint>

#include "platform/utf8.h"

namespace platform {

namespace {

struct Range {
  char32_t first, last;
};

// Characters that take no column: combining marks of the common scripts, zero-width spaces
// and joiners, directional marks, variation selectors, the byte-order mark.
constexpr Range kZeroWidth[] = {
    {0x0300, 0x036F},   {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
    {0x05C7, 0x05C7},   {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4},
    {0x06E7, 0x06E8},   {0x06EA, 0x06ED}, {0x0711, 0x0711}, {0x0730, 0x074A}, {0x0900, 0x0902}, {0x093C, 0x093C},
    {0x0941, 0x0948},   {0x094D, 0x094D}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1160, 0x11FF},
    {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x206F},
    {0x20D0, 0x20FF},   {0x302A, 0x302D}, {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF},
    {0xE0100, 0xE01EF},
};

// Characters that take two columns: East Asian wide and fullwidth characters, emoji.
constexpr Range kDoubleWidth[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x3029},   {0x302E, 0x303E},   {0x3041, 0x3098},   {0x309B, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
    {0x17000, 0x18AFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F200, 0x1F202}, {0x1F210, 0x1F23B}, {0x1F240, 0x1F248}, {0x1F250, 0x1F251},
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

template <std::size_t N>
bool InRanges(const Range (&ranges)[N], char32_t character) {
  const Range* found = std::upper_bound(std::begin(ranges), std::end(ranges), character,
                                        [](char32_t value, const Range& range) { return value < range.first; });
  return found != std::begin(ranges) && character <= (found - 1)->last;
}

std::size_t CharacterWidth(char32_t character) {
  if (InRanges(kZeroWidth, character)) return 0;
  return InRanges(kDoubleWidth, character) ? 2 : 1;
}

bool IsControl(char32_t character) { return character < 0x20 || (character >= 0x7F && character <= 0x9F); }

void AppendEscaped(std::string& visible, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    visible += "\\x";
    visible += kHex[byte >> 4];
    visible += kHex[byte & 0xF];
  }
}

}  // namespace

std::string VisibleText(std::string_view text) {
  std::string visible;
  visible.reserve(text.size());
  if (platform::IsValidUtf8(text)) {
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t start = at;
      const char32_t character = platform::NextUtf8Character(text, at);
      const std::string_view bytes = text.substr(start, at - start);
      if (IsControl(character))
        AppendEscaped(visible, bytes);
      else
        visible += bytes;
    }
    return visible;
  }
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char32_t character = platform::Windows1252Character(static_cast<std::uint8_t>(text[at]));
    if (IsControl(character))
      AppendEscaped(visible, text.substr(at, 1));
    else
      platform::AppendUtf8(visible, character);
  }
  return visible;
}

std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (std::size_t at = 0; at < utf8.size();) width += CharacterWidth(platform::NextUtf8Character(utf8, at));
  return width;
}

std::string FitToWidth(std::string_view utf8, std::size_t width) {
  if (DisplayWidth(utf8) <= width) return std::string(utf8);
  static constexpr std::string_view kCut = "...";
  const std::size_t room = std::max(width, kCut.size() + 1) - kCut.size();
  // Walk back from the end, one character at a time, while the characters fit.
  std::size_t start = utf8.size(), used = 0;
  while (start > 0) {
    std::size_t begin = start - 1;
    while (begin > 0 && (static_cast<std::uint8_t>(utf8[begin]) & 0xC0) == 0x80) --begin;
    std::size_t at = begin;
    const std::size_t characterWidth = CharacterWidth(platform::NextUtf8Character(utf8, at));
    if (used + characterWidth > room) break;
    used += characterWidth;
    start = begin;
  }
  return std::string(kCut) + std::string(utf8.substr(start));
}

std::string PadToWidth(std::string_view utf8, std::size_t width) {
  std::string padded(utf8);
  const std::size_t shown = DisplayWidth(utf8);
  if (shown < width) padded.append(width - shown, ' ');
  return padded;
}

}  // namespace platform
