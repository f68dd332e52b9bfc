#pragma once
// Text for a terminal: UTF-8, what a Linux terminal expects and what a Windows console is
// handed as UTF-16. Text of our own is 8-bit ANSI (Windows-1252 on most authors' machines), so
// a text that is not valid UTF-8 is read as Windows-1252.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// True when `text` is well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing beyond U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The character that the Windows-1252 byte `byte` stands for. The five bytes that code page
// leaves undefined (81, 8D, 8F, 90, 9D) stand for the C1 controls of the same number, as
// Windows converts them.
char32_t Windows1252Character(std::uint8_t byte);

// Appends `character` to `utf8` in UTF-8.
void AppendUtf8(std::string& utf8, char32_t character);

// Reads the character at `at` of the valid UTF-8 `utf8` and moves `at` past it; returns
// U+FFFD for a malformed sequence (and moves past its first byte).
char32_t NextUtf8Character(std::string_view utf8, std::size_t& at);

// The length of the longest prefix of `utf8` that does not end in the middle of a character:
// the bytes that can be handed on now while the rest waits for more.
std::size_t CompleteUtf8Prefix(std::string_view utf8);

// `utf8` in UTF-16; malformed bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// Text of our own in UTF-16, read as VisibleText reads it: as UTF-8 when it is valid UTF-8
// (what a Linux command line gives), else as Windows-1252.
std::u16string TextToUtf16(std::string_view text);

}  // namespace platform
