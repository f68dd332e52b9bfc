#include "platform/visible_text.h"

namespace platform {

std::string VisibleText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string visible;
  visible.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      visible += "\\x";
      visible += kHex[byte >> 4];
      visible += kHex[byte & 0xF];
    } else {
      visible += c;
    }
  }
  return visible;
}

}  // namespace platform
