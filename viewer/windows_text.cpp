#include "viewer/windows_text.h"

#include <algorithm>
#include <cstdint>

namespace viewer {

namespace {

// The Windows-1252 characters 0x80-0x9F by their Unicode code points; 0 where the code page
// leaves a byte undefined. 0xA0-0xFF equal their code points.
constexpr std::uint16_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                             0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte for a code point, or -1.
int Windows1252Byte(std::uint32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<int>(codePoint);
  for (int index = 0; index < 32; ++index)
    if (kHighControls[index] != 0 && kHighControls[index] == codePoint) return 0x80 + index;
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
  std::size_t index = 0;
  while (index < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[index]);
    std::uint32_t codePoint = lead;
    std::size_t trailing = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      trailing = 1;
      codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      trailing = 2;
      codePoint = lead & 0x0Fu;
    } else if (lead >= 0x80) {
      return false;  // a continuation byte, an overlong lead, or a character beyond the code page's reach
    }
    if (utf8.size() - index <= trailing) return false;
    for (std::size_t next = 1; next <= trailing; ++next) {
      const auto byte = static_cast<unsigned char>(utf8[index + next]);
      if ((byte & 0xC0u) != 0x80u) return false;
      codePoint = (codePoint << 6) | (byte & 0x3Fu);
    }
    if (trailing == 2 && codePoint < 0x800) return false;  // overlong
    const int converted = Windows1252Byte(codePoint);
    if (converted < 0) return false;
    latin.push_back(static_cast<char>(converted));
    index += trailing + 1;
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
