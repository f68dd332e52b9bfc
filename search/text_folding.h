#pragma once
// Letters as a reader compares them when searching: letter case folded (Unicode's simple case
// folding for the Latin, Greek and Cyrillic letters) and Latin letters taken without their
// accents, so that "Café", "CAFE" and "cafe" are one word. Combining marks are dropped, so a
// letter written as a base and a mark folds like the precomposed letter.

#include <string>
#include <string_view>

namespace search {

// What `character` folds to: its folded form, or 0 when it is dropped (a combining mark, a
// soft hyphen or a zero-width character). Every other character is returned unchanged.
char32_t FoldCharacter(char32_t character);

// The folded form of the UTF-8 text `utf8`, in UTF-8 (malformed bytes become U+FFFD).
std::string FoldText(std::string_view utf8);

// True when `character` (a folded one) belongs inside a word: a digit or a Latin, Greek or
// Cyrillic letter. A query word must begin where such a word begins; characters of other
// scripts do not count, so text written without spaces is searched anywhere.
bool IsWordCharacter(char32_t character);

}  // namespace search
