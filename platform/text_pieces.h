#pragma once
// Messages with numbers in them, written by one function: a chain of `+` and std::to_string
// builds and frees a string for every step, which the size-bound viewer stub pays for at every
// message.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// `pattern` with each '%' replaced by the next of `numbers` in decimal:
// NumberedText("% of % bytes", {3, -12}) is "3 of -12 bytes".
inline std::string NumberedText(std::string_view pattern, std::initializer_list<std::int64_t> numbers) {
  std::string text;
  const std::int64_t* number = numbers.begin();
  for (const char character : pattern) {
    if (character == '%' && number != numbers.end())
      text += std::to_string(*number++);
    else
      text += character;
  }
  return text;
}

}  // namespace platform
