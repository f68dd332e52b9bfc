#include "package/leafbook_format.h"

#include <algorithm>

namespace package {

std::string FixedTextBytes(std::string_view value, std::int32_t width) {
  const std::string_view text = value.substr(0, std::min(value.find('\0'), static_cast<std::size_t>(width - 1)));
  std::string field(static_cast<std::size_t>(width), '\0');
  field.replace(0, text.size(), text);
  return field;
}

}  // namespace package
