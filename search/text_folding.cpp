#include "search/text_folding.h"

#include <cstdint>

#include "platform/utf8.h"

namespace search {

namespace {

// The base letter of each precomposed Latin letter, lower case: U+00C0 to U+024F, then
// U+1E00 to U+1EFF; '.' where the character is no accented letter (taken from the letters'
// canonical decompositions, with the letters drawn with a stroke or bar added by hand).
constexpr std::string_view kLatinBases =
    "aaaaaa.ceeeeiiii.nooooo.ouuuuy..aaaaaa.ceeeeiiii.nooooo.ouuuuy.y"
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii..jjkk.lllllll"
    "lllnnnnnn...oooooo..rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs"
    "b......................i........oo.............uu....zz........."
    ".............aaiioouuuuuuuuuu.aaaa....ggkkoooo..j...gg..nnaa...."
    "aaaaeeeeiiiioooorrrruuuusstt..hh......aaeeooooooooyy............"
    "................";
constexpr std::string_view kLatinAdditionalBases =
    "aabbbbbbccddddddddddeeeeeeeeeeffgghhhhhhhhhhiiiikkkkkkllllllllmm"
    "mmmmnnnnnnnnoooooooopppprrrrrrrrssssssssssttttttttuuuuuuuuuuvvvv"
    "wwwwwwwwwwxxxxyyzzzzzzhtwy......aaaaaaaaaaaaaaaaaaaaaaaaeeeeeeee"
    "eeeeeeeeiiiioooooooooooooooooooooooouuuuuuuuuuuuuuyyyyyyyy......";

// Characters that fold to one other character outside the rules below, as (character, fold):
// the micro sign to Greek mu; Ĳ, Ŋ, Œ and the capital sharp s; Greek letters with tonos, final
// sigma and the symbol forms; Cyrillic palochka; the Kelvin and Angstrom signs.
constexpr char16_t kSingleFolds[][2] = {
    {0xB5, 0x3BC},  {0x132, 0x133}, {0x14A, 0x14B}, {0x152, 0x153}, {0x1E9E, 0xDF}, {0x386, 0x3AC}, {0x38C, 0x3CC},
    {0x3C2, 0x3C3}, {0x3CF, 0x3D7}, {0x3D0, 0x3B2}, {0x3D1, 0x3B8}, {0x3D5, 0x3C6}, {0x3D6, 0x3C0}, {0x3F0, 0x3BA},
    {0x3F1, 0x3C1}, {0x3F5, 0x3B5}, {0x4C0, 0x4CF}, {0x212A, 'k'},  {0x212B, 'a'},
};

char32_t FoldLatin(char32_t c) {
  if (c >= 0xC0 && c < 0xC0 + kLatinBases.size() && kLatinBases[c - 0xC0] != '.') return kLatinBases[c - 0xC0];
  if (c >= 0x1E00 && c < 0x1E00 + kLatinAdditionalBases.size() && kLatinAdditionalBases[c - 0x1E00] != '.')
    return kLatinAdditionalBases[c - 0x1E00];
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // Æ, Ð, Þ
  return c;
}

char32_t FoldGreek(char32_t c) {
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38E || c == 0x38F) return c + 63;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c >= 0x3D8 && c <= 0x3EF && c % 2 == 0) return c + 1;
  return c;
}

char32_t FoldCyrillic(char32_t c) {
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x4C1 && c <= 0x4CE) return c % 2 == 1 ? c + 1 : c;
  const bool pairedEvenFirst = (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F);
  if (pairedEvenFirst && c % 2 == 0) return c + 1;
  return c;
}

bool IsDropped(char32_t c) {
  return (c >= 0x300 && c <= 0x36F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF;
}

}  // namespace

char32_t FoldCharacter(char32_t character) {
  if (character < 0x80) return character >= 'A' && character <= 'Z' ? character + ('a' - 'A') : character;
  if (IsDropped(character)) return 0;
  for (const auto& [from, to] : kSingleFolds)
    if (character == from) return to;
  if (character < 0x250 || (character >= 0x1E00 && character <= 0x1EFF)) return FoldLatin(character);
  if (character >= 0x370 && character <= 0x3FF) return FoldGreek(character);
  if (character >= 0x400 && character <= 0x52F) return FoldCyrillic(character);
  return character;
}

std::string FoldText(std::string_view utf8) {
  std::string folded;
  folded.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    const auto byte = static_cast<std::uint8_t>(utf8[at]);
    if (byte < 0x80) {
      folded.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : static_cast<char>(byte));
      ++at;
      continue;
    }
    const char32_t character = FoldCharacter(platform::NextUtf8Character(utf8, at));
    if (character != 0) platform::AppendUtf8(folded, character);
  }
  return folded;
}

bool IsWordCharacter(char32_t character) {
  if (character < 0x80)
    return (character >= '0' && character <= '9') || (character >= 'a' && character <= 'z') ||
           (character >= 'A' && character <= 'Z');
  if (character == 0xAA || character == 0xB5 || character == 0xBA) return true;
  if (character >= 0xC0 && character < 0x250) return character != 0xD7 && character != 0xF7;
  if (character >= 0x370 && character <= 0x52F) return character != 0x37E && character != 0x387;
  return character >= 0x1E00 && character <= 0x1EFF;
}

}  // namespace search
