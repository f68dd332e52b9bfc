#include "viewer/reader_settings.h"

#include <charconv>

namespace viewer {

namespace {

constexpr std::size_t kLongestKeyName = 255;
constexpr int kSmallestSide = 100;
constexpr int kLargestSide = 100000;

}  // namespace

std::string SafeKeyName(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string safe(name.substr(0, kLongestKeyName));
  for (char& c : safe)
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
  if (safe.empty()) safe = "_";
  return safe;
}

std::string SettingsKeyPath(const package::LeafbookHeader& header) {
  using package::HeaderText;
  return "Software\\" + SafeKeyName(header.Text(HeaderText::BrandName)) + "\\Leafbooks\\" +
         SafeKeyName(header.Text(HeaderText::ProductName)) + "\\" + SafeKeyName(header.Text(HeaderText::Version));
}

std::string FormatWindowPlace(const WindowPlace& place) {
  return std::to_string(place.left) + "," + std::to_string(place.top) + "," + std::to_string(place.right) + "," +
         std::to_string(place.bottom) + (place.maximized ? ",maximized" : ",normal");
}

bool ParseWindowPlace(std::string_view text, WindowPlace& place) {
  int* const fields[] = {&place.left, &place.top, &place.right, &place.bottom};
  const char* next = text.data();
  const char* const end = text.data() + text.size();
  for (int* field : fields) {
    const auto [stop, error] = std::from_chars(next, end, *field);
    if (error != std::errc() || stop == end || *stop != ',') return false;
    next = stop + 1;
  }
  const std::string_view state(next, static_cast<std::size_t>(end - next));
  if (state != "normal" && state != "maximized") return false;
  place.maximized = state == "maximized";
  const long long width = static_cast<long long>(place.right) - place.left;
  const long long height = static_cast<long long>(place.bottom) - place.top;
  return width >= kSmallestSide && height >= kSmallestSide && width <= kLargestSide && height <= kLargestSide;
}

}  // namespace viewer
