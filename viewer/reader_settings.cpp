#include "viewer/reader_settings.h"

#include <climits>
#include <cstdint>

#include "platform/text_pieces.h"

namespace viewer {

namespace {

constexpr std::size_t kLongestKeyName = 255;
constexpr int kSmallestSide = 100;
constexpr int kLargestSide = 100000;

// A decimal int with an optional leading '-' at `next`, moving `next` past it; false when no
// digit comes first or the number does not fit an int.
bool ParseInt(const char*& next, const char* end, int& value) {
  const bool negative = next != end && *next == '-';
  const char* digit = next + (negative ? 1 : 0);
  std::int64_t magnitude = 0;
  const char* const first = digit;
  for (; digit != end && *digit >= '0' && *digit <= '9'; ++digit) {
    magnitude = magnitude * 10 + (*digit - '0');
    if (magnitude > std::int64_t{INT_MAX} + 1) return false;
  }
  if (digit == first || (!negative && magnitude > INT_MAX)) return false;
  value = static_cast<int>(negative ? -magnitude : magnitude);
  next = digit;
  return true;
}

}  // namespace

std::string SafeKeyName(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  name = name.substr(0, kLongestKeyName);
  if (name.empty()) return "_";
  std::string safe;
  safe.reserve(name.size());
  for (const char c : name) safe += c == '\\' || static_cast<unsigned char>(c) < 0x20 ? '_' : c;
  return safe;
}

std::string SettingsKeyPath(const package::LeafbookHeader& header) {
  using package::HeaderText;
  std::string path = "Software\\";
  path.append(SafeKeyName(header.Text(HeaderText::BrandName))).append("\\Leafbooks\\");
  path.append(SafeKeyName(header.Text(HeaderText::ProductName))).append("\\");
  return path.append(SafeKeyName(header.Text(HeaderText::Version)));
}

std::string FormatWindowPlace(const WindowPlace& place) {
  return platform::NumberedText(place.maximized ? "%,%,%,%,maximized" : "%,%,%,%,normal",
                                {place.left, place.top, place.right, place.bottom});
}

bool ParseWindowPlace(std::string_view text, WindowPlace& place) {
  int* const fields[] = {&place.left, &place.top, &place.right, &place.bottom};
  const char* next = text.data();
  const char* const end = text.data() + text.size();
  for (int* field : fields) {
    if (!ParseInt(next, end, *field) || next == end || *next != ',') return false;
    ++next;
  }
  const std::string_view state(next, static_cast<std::size_t>(end - next));
  if (state != "normal" && state != "maximized") return false;
  place.maximized = state == "maximized";
  const long long width = static_cast<long long>(place.right) - place.left;
  const long long height = static_cast<long long>(place.bottom) - place.top;
  return width >= kSmallestSide && height >= kSmallestSide && width <= kLargestSide && height <= kLargestSide;
}

}  // namespace viewer
