#include "search/page_text.h"

#include "platform/ascii_case.h"
#include "platform/utf8.h"

namespace search {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// A browser looks for the page's declared character set in its first 1024 bytes.
constexpr std::size_t kCharsetScanBytes = 1024;

// The named references of the Latin-1 characters U+00A0 to U+00FF, in that order.
constexpr std::string_view kLatin1Names =
    " nbsp iexcl cent pound curren yen brvbar sect uml copy ordf laquo not shy reg macr deg plusmn sup2 sup3"
    " acute micro para middot cedil sup1 ordm raquo frac14 frac12 frac34 iquest Agrave Aacute Acirc Atilde"
    " Auml Aring AElig Ccedil Egrave Eacute Ecirc Euml Igrave Iacute Icirc Iuml ETH Ntilde Ograve Oacute"
    " Ocirc Otilde Ouml times Oslash Ugrave Uacute Ucirc Uuml Yacute THORN szlig agrave aacute acirc atilde"
    " auml aring aelig ccedil egrave eacute ecirc euml igrave iacute icirc iuml eth ntilde ograve oacute"
    " ocirc otilde ouml divide oslash ugrave uacute ucirc uuml yacute thorn yuml ";

// The markup's own characters and the typographic ones that pages use most: the names, and
// the characters in the same order.
constexpr std::string_view kOtherNames =
    " amp lt gt quot apos ndash mdash lsquo rsquo sbquo ldquo rdquo bdquo hellip bull trade euro dagger Dagger permil "
    "lsaquo rsaquo OElig oelig Scaron scaron Yuml ensp emsp thinsp zwj ";
constexpr char16_t kOtherCharacters[] = {'&',    '<',    '>',    '"',    '\'',   0x2013, 0x2014, 0x2018,
                                         0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2026, 0x2022, 0x2122,
                                         0x20AC, 0x2020, 0x2021, 0x2030, 0x2039, 0x203A, 0x152,  0x153,
                                         0x160,  0x161,  0x178,  0x2002, 0x2003, 0x2009, 0x200D};

// Tags that sit inside a line of text: no word ends at them.
constexpr std::string_view kInlineTags =
    "a abbr b bdi bdo big cite code data del dfn em font i img ins kbd label mark nobr q s samp small span"
    " strike strong sub sup time tt u var wbr";

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// True when `text` at `at` begins with `lowerWord`, in any ASCII letter case.
bool StartsWithAnyCase(std::string_view text, std::size_t at, std::string_view lowerWord) {
  if (text.size() - at < lowerWord.size()) return false;
  for (std::size_t i = 0; i < lowerWord.size(); ++i)
    if (platform::AsciiLower(text[at + i]) != lowerWord[i]) return false;
  return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string utf8;
  utf8.reserve(bytes.size() + bytes.size() / 8);
  for (const char byte : bytes) {
    const auto value = static_cast<std::uint8_t>(byte);
    if (value < 0x80)
      utf8.push_back(byte);
    else
      platform::AppendUtf8(utf8, platform::Windows1252Character(value));
  }
  return utf8;
}

// Valid UTF-8 with every malformed sequence replaced by U+FFFD.
std::string RepairedUtf8(std::string_view bytes) {
  if (platform::IsValidUtf8(bytes)) return std::string(bytes);
  std::string utf8;
  std::size_t at = 0;
  while (at < bytes.size()) platform::AppendUtf8(utf8, platform::NextUtf8Character(bytes, at));
  return utf8;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string utf8;
  const auto unit = [&](std::size_t at) {
    const auto first = static_cast<std::uint8_t>(bytes[at]);
    const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
    return static_cast<char32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  };
  std::size_t at = 0;
  for (; at + 1 < bytes.size(); at += 2) {
    char32_t character = unit(at);
    if (character >= 0xD800 && character <= 0xDBFF && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00 &&
        unit(at + 2) <= 0xDFFF) {
      character = 0x10000 + ((character - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
      at += 2;
    } else if (character >= 0xD800 && character <= 0xDFFF) {
      character = kReplacement;
    }
    platform::AppendUtf8(utf8, character);
  }
  if (at < bytes.size()) platform::AppendUtf8(utf8, kReplacement);  // half a unit at the end
  return utf8;
}

enum class Declared { None, Utf8, Windows1252 };

// `label` holds no space (MetaCharset stops it at the first character a label cannot hold).
Declared DeclaredCharset(std::string_view label) {
  // A page saved as UTF-16 that says so in its markup was read as ASCII to find the tag: the
  // web reads such a declaration as UTF-8.
  if (platform::ListHoldsIgnoringAsciiCase("utf-8 utf8 unicode-1-1-utf-8", label) ||
      platform::SameTextIgnoringAsciiCase(label.substr(0, 6), "utf-16"))
    return Declared::Utf8;
  if (platform::ListHoldsIgnoringAsciiCase(
          "windows-1252 iso-8859-1 iso8859-1 latin1 l1 cp1252 us-ascii ascii iso-8859-15 x-cp1252", label))
    return Declared::Windows1252;
  return Declared::None;
}

// The character set that a `meta` tag in the head of `html` declares, by either of its forms
// (charset="..." or content="text/html; charset=...").
Declared MetaCharset(std::string_view html) {
  const std::string_view head = html.substr(0, kCharsetScanBytes);
  for (std::size_t at = head.find('<'); at != std::string_view::npos; at = head.find('<', at + 1)) {
    if (!StartsWithAnyCase(head, at + 1, "meta")) continue;
    const std::size_t end = head.find('>', at);
    const std::string_view tag = head.substr(at, end == std::string_view::npos ? head.size() - at : end - at);
    for (std::size_t name = 0; name + 7 <= tag.size(); ++name) {
      if (!StartsWithAnyCase(tag, name, "charset")) continue;
      std::size_t value = name + 7;
      while (value < tag.size() && IsAsciiSpace(tag[value])) ++value;
      if (value >= tag.size() || tag[value] != '=') continue;
      ++value;
      while (value < tag.size() && (IsAsciiSpace(tag[value]) || tag[value] == '"' || tag[value] == '\'')) ++value;
      std::size_t labelEnd = value;
      while (labelEnd < tag.size() && (IsAsciiLetter(tag[labelEnd]) || IsAsciiDigit(tag[labelEnd]) ||
                                       tag[labelEnd] == '-' || tag[labelEnd] == '_' || tag[labelEnd] == ':'))
        ++labelEnd;
      const Declared declared = DeclaredCharset(tag.substr(value, labelEnd - value));
      if (declared != Declared::None) return declared;
    }
  }
  return Declared::None;
}

// Collects the visible text: runs of white space become one space, none at either end, and
// control characters, which a browser does not show, are left out.
class TextSink {
 public:
  explicit TextSink(std::string& text) : text_(text) {}

  void Space() { spacePending_ = !text_.empty(); }
  void Character(char32_t character) {
    if (character == ' ' || character == '\t' || character == '\n' || character == '\r' || character == '\f' ||
        character == 0xA0) {
      Space();
      return;
    }
    // Neither control characters nor the invisible soft hyphen, zero-width space and
    // byte-order mark show.
    if (character < 0x20 || (character >= 0x7F && character < 0xA0) || character == 0xAD || character == 0x200B ||
        character == 0xFEFF)
      return;
    if (spacePending_) text_.push_back(' ');
    spacePending_ = false;
    if (character < 0x80)
      text_.push_back(static_cast<char>(character));
    else
      platform::AppendUtf8(text_, character);
  }
  // The characters of `utf8` from `at` up to `end`, character references decoded or not.
  void Text(std::string_view utf8, std::size_t at, std::size_t end, bool decodeReferences);

 private:
  std::string& text_;
  bool spacePending_ = false;
};

// The place of `name` among the names of `names` (each with a space before and after it), in
// their exact letter case; npos when it is none of them.
std::size_t NameIndex(std::string_view names, std::string_view name) {
  std::size_t index = 0;
  for (std::size_t at = 1; at < names.size(); ++index) {
    const std::size_t end = names.find(' ', at);
    if (names.substr(at, end - at) == name) return index;
    at = end + 1;
  }
  return std::string_view::npos;
}

// The character that the reference at `at` (just past its '&') stands for, moving `at` past
// it; 0 when it is no reference we know, `at` unchanged.
char32_t CharacterReference(std::string_view text, std::size_t& at) {
  if (at < text.size() && text[at] == '#') {
    std::size_t digits = at + 1;
    const bool hex = digits < text.size() && (text[digits] == 'x' || text[digits] == 'X');
    if (hex) ++digits;
    std::uint32_t value = 0;
    std::size_t end = digits;
    for (; end < text.size(); ++end) {
      const char c = platform::AsciiLower(text[end]);
      int digit = -1;
      if (IsAsciiDigit(c)) digit = c - '0';
      if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (digit < 0) break;
      if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    }
    if (end == digits) return 0;
    at = end < text.size() && text[end] == ';' ? end + 1 : end;
    // As browsers read them: the C1 range as Windows-1252, nothing that is no character.
    if (value >= 0x80 && value <= 0x9F) return platform::Windows1252Character(static_cast<std::uint8_t>(value));
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kReplacement;
    return value;
  }
  std::size_t end = at;
  while (end < text.size() && end - at < 8 && (IsAsciiLetter(text[end]) || IsAsciiDigit(text[end]))) ++end;
  if (end == at || end >= text.size() || text[end] != ';') return 0;
  const std::string_view name = text.substr(at, end - at);
  std::size_t index = NameIndex(kOtherNames, name);
  char32_t character = 0;
  if (index != std::string_view::npos) {
    character = kOtherCharacters[index];
  } else {
    index = NameIndex(kLatin1Names, name);
    if (index == std::string_view::npos) return 0;
    character = static_cast<char32_t>(0xA0 + index);
  }
  at = end + 1;
  return character;
}

void TextSink::Text(std::string_view utf8, std::size_t at, std::size_t end, bool decodeReferences) {
  while (at < end) {
    const char byte = utf8[at];
    if (byte == '&' && decodeReferences) {
      std::size_t after = at + 1;
      const char32_t character = CharacterReference(utf8.substr(0, end), after);
      if (character != 0) {
        Character(character);
        at = after;
        continue;
      }
    }
    if (static_cast<std::uint8_t>(byte) < 0x80) {
      Character(static_cast<char32_t>(byte));
      ++at;
    } else {
      Character(platform::NextUtf8Character(utf8.substr(0, end), at));
    }
  }
}

// Where the tag that begins at `at` (its '<') ends: just past its '>', quoted attribute values
// skipped whole; the end of the text when it never ends.
std::size_t TagEnd(std::string_view html, std::size_t at) {
  char quote = 0;
  for (std::size_t i = at + 1; i < html.size(); ++i) {
    const char c = html[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return html.size();
}

// Where the raw text of an element `name` (script, style, title) that begins at `at` ends: at
// the '<' of its end tag, or the end of the text.
std::size_t RawTextEnd(std::string_view html, std::size_t at, std::string_view name) {
  for (std::size_t i = html.find('<', at); i != std::string_view::npos; i = html.find('<', i + 1)) {
    if (i + 1 < html.size() && html[i + 1] == '/' && StartsWithAnyCase(html, i + 2, name)) {
      const std::size_t after = i + 2 + name.size();
      if (after >= html.size() || IsAsciiSpace(html[after]) || html[after] == '>' || html[after] == '/') return i;
    }
  }
  return html.size();
}

bool IsHeading(std::string_view name) { return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6'; }

bool IsInlineTag(std::string_view name) { return platform::ListHoldsIgnoringAsciiCase(kInlineTags, name); }

// Makes the text from `headingStart` on, without spaces at either end, the page's title, unless
// it has one already.
void TakeHeadingAsTitle(PageText& page, std::size_t headingStart) {
  if (!page.title.empty()) return;
  std::size_t begin = headingStart;
  std::size_t end = page.text.size();
  while (begin < end && page.text[begin] == ' ') ++begin;
  while (end > begin && page.text[end - 1] == ' ') --end;
  page.title.assign(page.text, begin, end - begin);
}

PageText ExtractHtml(std::string_view html) {
  PageText page;
  TextSink body(page.text);
  bool titleSeen = false;
  bool headingSeen = false;
  std::size_t headingStart = std::string::npos;  // where the first heading's text began
  std::size_t at = 0;
  while (at < html.size()) {
    const std::size_t open = html.find('<', at);
    const std::size_t textEnd = open == std::string_view::npos ? html.size() : open;
    body.Text(html, at, textEnd, true);
    if (open == std::string_view::npos) break;
    at = open;
    if (html.compare(at, 4, "<!--") == 0) {
      // A comment ends at the first "-->" after its "<!", which makes "<!-->" and "<!--->"
      // empty ones.
      const std::size_t close = html.find("-->", at + 2);
      at = close == std::string_view::npos ? html.size() : close + 3;
      continue;
    }
    const bool closing = at + 1 < html.size() && html[at + 1] == '/';
    const std::size_t nameStart = at + (closing ? 2 : 1);
    if (nameStart < html.size() && (html[nameStart] == '!' || html[nameStart] == '?') && !closing) {
      at = TagEnd(html, at);  // a declaration or processing instruction
      continue;
    }
    if (nameStart >= html.size() || !IsAsciiLetter(html[nameStart])) {
      body.Character('<');  // a '<' that starts no tag is text
      ++at;
      continue;
    }
    // The tag's name in lower case, cut after 16 characters (longer than any name we look for).
    char lowerName[16];
    std::size_t nameLength = 0;
    for (std::size_t i = nameStart;
         i < html.size() && (IsAsciiLetter(html[i]) || IsAsciiDigit(html[i])) && nameLength < sizeof lowerName; ++i)
      lowerName[nameLength++] = platform::AsciiLower(html[i]);
    const std::string_view name(lowerName, nameLength);
    at = TagEnd(html, at);
    if (!closing && platform::ListHoldsIgnoringAsciiCase("script style title textarea", name)) {
      const std::size_t rawEnd = RawTextEnd(html, at, name);
      if (name == "title" && !titleSeen) {
        // The title wins over a heading taken as the title before it; an empty one does not.
        titleSeen = true;
        std::string title;
        TextSink(title).Text(html, at, rawEnd, true);
        if (!title.empty()) page.title = std::move(title);
      } else if (name == "textarea") {
        body.Space();
        body.Text(html, at, rawEnd, true);
      }
      at = rawEnd;
      continue;
    }
    if (!IsInlineTag(name)) body.Space();
    if (IsHeading(name) && !headingSeen) {
      if (!closing && headingStart == std::string::npos) {
        headingStart = page.text.size();
      } else if (closing && headingStart != std::string::npos) {
        headingSeen = true;
        TakeHeadingAsTitle(page, headingStart);
      }
    }
  }
  if (!headingSeen && headingStart != std::string::npos) TakeHeadingAsTitle(page, headingStart);  // never closed
  return page;
}

}  // namespace

PageKind PageKindOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos) return PageKind::Other;
  const std::string_view extension = name.substr(dot + 1);
  if (platform::ListHoldsIgnoringAsciiCase("htm html", extension)) return PageKind::Html;
  if (platform::SameTextIgnoringAsciiCase(extension, "txt")) return PageKind::PlainText;
  return PageKind::Other;
}

std::string PageUtf8(std::string_view bytes, PageKind kind) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return RepairedUtf8(bytes.substr(3));
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
    return Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');  // little- or big-endian
  const Declared declared = kind == PageKind::Html ? MetaCharset(bytes) : Declared::None;
  if (declared == Declared::Utf8) return RepairedUtf8(bytes);
  if (declared == Declared::Windows1252 || !platform::IsValidUtf8(bytes)) return Windows1252ToUtf8(bytes);
  return std::string(bytes);
}

PageText ExtractPageText(std::string_view utf8, PageKind kind) {
  if (kind == PageKind::Html) return ExtractHtml(utf8);
  PageText page;
  TextSink sink(page.text);
  sink.Text(utf8, 0, utf8.size(), false);
  return page;
}

std::string PageTitle(const PageText& extracted, std::string_view name) {
  if (!extracted.title.empty()) return extracted.title;
  const std::size_t slash = name.rfind('/');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

}  // namespace search
