#pragma once
// Letter case for the letters A to Z only, as the system compares and lower-cases text
// everywhere: every other byte (digits, punctuation, letters beyond ASCII) stays as it is and
// must match exactly.

#include <string>
#include <string_view>

namespace platform {

// 'A' to 'Z' become 'a' to 'z'; every other byte is unchanged.
char AsciiLower(char character);
std::string AsciiLowerCase(std::string_view text);

// True when the texts have the same length and the same bytes once A to Z are folded.
bool SameTextIgnoringAsciiCase(std::string_view left, std::string_view right);

// True when `text` begins with `prefix` once A to Z are folded.
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);

// True when one of the words of `words`, separated by single spaces, is `word` once A to Z
// are folded: ListHoldsIgnoringAsciiCase("htm html", "HTML"). One string instead of a table of
// pointers keeps fixed lists small.
bool ListHoldsIgnoringAsciiCase(std::string_view words, std::string_view word);

}  // namespace platform
