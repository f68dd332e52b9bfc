#pragma once
// Text from a Leafbook (entry paths, header values) is outside input, and text of our own
// (paths, messages) is 8-bit ANSI: the tool shows both as UTF-8, which a terminal expects, with
// nothing in it that a terminal obeys. Printed raw, a control character could move the cursor,
// overwrite what was printed before or start a terminal escape sequence. The tool prints such
// text through VisibleText and lines up columns by DisplayWidth.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// `text` as UTF-8: kept as it is when it is valid UTF-8, else read as Windows-1252 (the code
// page of most authors' machines). Every control character (C0, DEL, and C1, also when it is
// UTF-8 encoded) is written as \xNN, the bytes that stood for it in `text`: C2 85 gives
// \xC2\x85.
std::string VisibleText(std::string_view text);

// The columns a terminal gives the UTF-8 text `utf8`: one for most characters, two for East
// Asian wide and fullwidth characters and emoji, none for combining marks and zero-width
// characters.
std::size_t DisplayWidth(std::string_view utf8);

// At most `width` columns (at least 4) of `utf8`: the whole text when it fits, else "..."
// and as much of its end as fits, so that a long path keeps its file name.
std::string FitToWidth(std::string_view utf8, std::size_t width);

// `utf8` followed by spaces up to `width` columns; a wider text is left as it is.
std::string PadToWidth(std::string_view utf8, std::size_t width);

}  // namespace platform
