#pragma once
// Lists of text lines, with the line rules of the product's line files:
// - Writing puts CR LF (0x0D 0x0A) after every line, the last one too; no lines give no bytes.
// - Reading splits at every CR LF, every lone CR and every lone LF. A last line without a
//   line break still counts; a break at the very end starts no further line; empty lines
//   between others count. A byte 0 ends the text: whatever follows it is ignored.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

using LineList = std::vector<std::string>;

// Splits text into lines by the reading rules above.
LineList SplitLines(std::string_view text);

// Every line followed by CR LF.
std::string JoinLines(const LineList& lines);

// The text up to its first byte 0, with every lone CR and every lone LF made a CR LF. A text
// that ends in a line break keeps it; no break is added.
std::string AdjustLineBreaks(std::string_view text);

// Reads a line file: ReadFileText's errors ("Cannot open file %s", "Stream read error").
LineList ReadLines(const std::string& path);

// Writes a line file through ReplaceFileText: its errors ("Cannot create file %s",
// "Stream write error"), and the old file is kept whole when writing fails.
void WriteLines(const std::string& path, const LineList& lines);

}  // namespace platform
