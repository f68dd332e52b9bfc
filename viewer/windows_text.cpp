#include "viewer/windows_text.h"

#include <algorithm>
#include <cstdint>

#include "platform/utf8.h"

namespace viewer {

namespace {

// The byte for a code point, or -1.
int Windows1252Byte(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<int>(codePoint);
  // The bytes 0x80-0x9F the code page gives characters beyond Latin-1 (the bytes it leaves
  // undefined stand for themselves there, which are no such characters).
  if (codePoint > 0xFF) {
    for (int byte = 0x80; byte < 0xA0; ++byte)
      if (platform::Windows1252Character(static_cast<std::uint8_t>(byte)) == codePoint) return byte;
  }
  return -1;
}

}  // namespace

char FoldWindowsCase(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  if ((value >= 'A' && value <= 'Z') || (value >= 0xC0 && value <= 0xDE && value != 0xD7))
    return static_cast<char>(value + 0x20);
  if (value == 0x8A || value == 0x8C || value == 0x8E) return static_cast<char>(value + 0x10);
  if (value == 0x9F) return static_cast<char>(0xFF);
  return byte;
}

bool SameWindowsPath(std::string_view left, std::string_view right) {
  return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
    if (a == '/') a = '\\';
    if (b == '/') b = '\\';
    return FoldWindowsCase(a) == FoldWindowsCase(b);
  });
}

bool Utf8ToWindows1252(std::string_view utf8, std::string& latin) {
  latin.clear();
  // A malformed sequence reads as U+FFFD, which the code page cannot hold either.
  for (std::size_t at = 0; at < utf8.size();) {
    const int converted = Windows1252Byte(platform::NextUtf8Character(utf8, at));
    if (converted < 0) return false;
    latin.push_back(static_cast<char>(converted));
  }
  return true;
}

std::string WithCrLf(std::string_view text) {
  std::string converted;
  converted.reserve(text.size());
  for (std::size_t index = 0; index < text.size(); ++index) {
    const char c = text[index];
    if (c == '\r' || c == '\n') {
      converted += "\r\n";
      if (c == '\r' && index + 1 < text.size() && text[index + 1] == '\n') ++index;
    } else {
      converted.push_back(c);
    }
  }
  return converted;
}

void AppendHtmlEscaped(std::string& html, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      case '\'':
        html += "&#39;";
        break;
      default:
        html.push_back(c);
    }
  }
}

std::string HtmlEscape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  AppendHtmlEscaped(escaped, text);
  return escaped;
}

}  // namespace viewer
