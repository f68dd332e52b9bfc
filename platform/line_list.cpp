#include "platform/line_list.h"

#include "platform/text_file.h"

namespace platform {

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';

// The text before its first byte 0.
std::string_view UpToFirstZero(std::string_view text) { return text.substr(0, text.find('\0')); }

// The length of the line break at `at` (2 for CR LF, 1 for a lone CR or LF), 0 for none.
std::size_t BreakLength(std::string_view text, std::size_t at) {
  if (text[at] == kLF) return 1;
  if (text[at] != kCR) return 0;
  return at + 1 < text.size() && text[at + 1] == kLF ? 2 : 1;
}

}  // namespace

LineList SplitLines(std::string_view text) {
  text = UpToFirstZero(text);
  LineList lines;
  std::size_t lineStart = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (const std::size_t breakLength = BreakLength(text, at)) {
      lines.emplace_back(text.substr(lineStart, at - lineStart));
      at += breakLength;
      lineStart = at;
    } else {
      ++at;
    }
  }
  if (lineStart < text.size()) lines.emplace_back(text.substr(lineStart));
  return lines;
}

std::string JoinLines(const LineList& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string AdjustLineBreaks(std::string_view text) {
  text = UpToFirstZero(text);
  std::string adjusted;
  adjusted.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    if (const std::size_t breakLength = BreakLength(text, at)) {
      adjusted += "\r\n";
      at += breakLength;
    } else {
      adjusted += text[at++];
    }
  }
  return adjusted;
}

LineList ReadLines(const std::string& path) { return SplitLines(ReadFileText(path)); }

void WriteLines(const std::string& path, const LineList& lines) { ReplaceFileText(path, JoinLines(lines)); }

}  // namespace platform
