#include "server/byte_range.h"

#include "platform/ascii_case.h"

namespace server {

namespace {

constexpr std::int64_t kNoNumber = -1;

// The decimal number `digits` (one or more digits, nothing else), held at INT64_MAX when it is
// larger; kNoNumber for anything else.
std::int64_t ReadNumber(std::string_view digits) {
  if (digits.empty()) return kNoNumber;
  std::int64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return kNoNumber;
    // Compared with a constant: a 64-bit division is a library routine in 32-bit code.
    constexpr std::int64_t kLargestToGrow = (INT64_MAX - 9) / 10;
    value = value > kLargestToGrow ? INT64_MAX : value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

ByteRange ResolveRange(std::string_view field, std::int64_t length) {
  ByteRange range;
  constexpr std::string_view kUnit = "bytes=";
  if (length <= 0 || field.size() < kUnit.size() ||
      !platform::SameTextIgnoringAsciiCase(field.substr(0, kUnit.size()), kUnit))
    return range;
  const std::string_view spec = field.substr(kUnit.size());
  const std::size_t dash = spec.find('-');
  if (dash == std::string_view::npos) return range;
  const std::string_view firstText = spec.substr(0, dash);
  const std::string_view lastText = spec.substr(dash + 1);
  if (firstText.empty()) {
    const std::int64_t suffix = ReadNumber(lastText);
    if (suffix == kNoNumber) return range;
    if (suffix == 0) {
      range.kind = ByteRange::Kind::Unsatisfiable;
      return range;
    }
    range.kind = ByteRange::Kind::Part;
    range.first = suffix >= length ? 0 : length - suffix;
    range.last = length - 1;
    return range;
  }
  const std::int64_t first = ReadNumber(firstText);
  const std::int64_t last = lastText.empty() ? INT64_MAX : ReadNumber(lastText);
  if (first == kNoNumber || last == kNoNumber || last < first) return range;
  range.kind = first >= length ? ByteRange::Kind::Unsatisfiable : ByteRange::Kind::Part;
  range.first = first;
  range.last = last >= length ? length - 1 : last;
  return range;
}

}  // namespace server
