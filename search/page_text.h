#pragma once
// The text of a book's page as a browser shows it, for searching: the page's bytes read in
// their character set, tags dropped, the contents of `script` and `style` and comments left
// out, character references decoded, and white space collapsed to single spaces. Everything
// comes out as UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace search {

enum class PageKind { Html, PlainText, Other };

// What kind of page the entry `name` is by its extension (any letter case): ".htm" and
// ".html" are HTML, ".txt" plain text; nothing else is searched.
PageKind PageKindOf(std::string_view name);

// The page's bytes as UTF-8. The character set is the one a byte-order mark names (UTF-8,
// UTF-16 LE or BE), else for HTML the one a `meta` tag in its first 1024 bytes declares
// (UTF-8, or Windows-1252 for the Western labels the web treats as it), else UTF-8 when the
// bytes are valid UTF-8, else Windows-1252. Malformed bytes become U+FFFD.
std::string PageUtf8(std::string_view bytes, PageKind kind);

struct PageText {
  std::string title;  // <title>, else the first heading, else empty
  std::string text;   // the visible text, white space collapsed, no leading or trailing space
};

// The text and title of a page given as UTF-8 (`PageUtf8`). Plain text has no title.
PageText ExtractPageText(std::string_view utf8, PageKind kind);

// The title a reader sees for page `name`: `extracted` when it has one, else the file name
// (the part after the last '/').
std::string PageTitle(const PageText& extracted, std::string_view name);

}  // namespace search
