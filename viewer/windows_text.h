#pragma once
// Text as a Windows reader's system sees it: the bytes of the Western code page
// (Windows-1252), which is what the Leafbooks' texts and entry paths hold. Letter case and
// path separators are compared as Windows compares file paths, not only for A to Z, because
// the viewer finds entries where Windows would find the author's files.

#include <string>
#include <string_view>

namespace viewer {

// The lower-case form of a Windows-1252 byte: A-Z, the accented capitals 0xC0-0xDE (not the
// multiplication sign 0xD7), and the capitals S, OE, Z and Y with diacritics at 0x8A, 0x8C,
// 0x8E and 0x9F. Every other byte is returned unchanged.
char FoldWindowsCase(char byte);

// True when the two paths are equal once letter case is folded as above and '/' is taken
// for '\'.
bool SameWindowsPath(std::string_view left, std::string_view right);

// The Windows-1252 bytes of a UTF-8 text, into `latin`. False, with `latin` unspecified, when
// `utf8` is not well-formed UTF-8 or holds a character that Windows-1252 cannot represent.
bool Utf8ToWindows1252(std::string_view utf8, std::string& latin);

// The text with every line break as CR LF, as a multi-line edit control shows them: a lone LF
// or a lone CR becomes CR LF.
std::string WithCrLf(std::string_view text);

// The text with &, <, >, " and ' written as character references, so that it shows as itself
// inside HTML text or a quoted attribute.
std::string HtmlEscape(std::string_view text);
// Appends HtmlEscape(text) to `html`.
void AppendHtmlEscaped(std::string& html, std::string_view text);

}  // namespace viewer
