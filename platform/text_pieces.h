#pragma once
// Messages with numbers in them, written by one function: a chain of `+` and std::to_string
// builds and frees a string for every step, which the size-bound viewer stub pays for at every
// message.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// Appends `value` in decimal. It divides by ten 16 bits at a time, in 32-bit arithmetic: a
// 64-bit division is a library routine in 32-bit code.
inline void AppendDecimal(std::string& text, std::int64_t value) {
  std::uint64_t rest = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char digits[20];
  int count = 0;
  do {
    std::uint64_t quotient = 0;
    std::uint32_t remainder = 0;
    for (int shift = 48; shift >= 0; shift -= 16) {
      const std::uint32_t part = (remainder << 16) | static_cast<std::uint32_t>((rest >> shift) & 0xFFFF);
      quotient |= static_cast<std::uint64_t>(part / 10) << shift;
      remainder = part % 10;
    }
    digits[count++] = static_cast<char>('0' + remainder);
    rest = quotient;
  } while (rest != 0);
  if (value < 0) text += '-';
  while (count > 0) text += digits[--count];
}

// `pattern` with each '%' replaced by the next of `numbers` in decimal:
// NumberedText("% of % bytes", {3, -12}) is "3 of -12 bytes".
inline std::string NumberedText(std::string_view pattern, std::initializer_list<std::int64_t> numbers) {
  std::string text;
  const std::int64_t* number = numbers.begin();
  for (const char character : pattern) {
    if (character == '%' && number != numbers.end())
      AppendDecimal(text, *number++);
    else
      text += character;
  }
  return text;
}

}  // namespace platform
