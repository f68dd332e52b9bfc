#include "platform/console_output.h"

#include "platform/utf8.h"

namespace platform {

namespace {
// Bytes collected before they are handed on without a flush.
constexpr std::size_t kPassAt = 4096;
}  // namespace

Utf16Buffer::int_type Utf16Buffer::overflow(int_type character) {
  if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(character);
  pending_.push_back(traits_type::to_char_type(character));
  if (pending_.size() >= kPassAt && !Pass()) return traits_type::eof();
  return character;
}

std::streamsize Utf16Buffer::xsputn(const char* text, std::streamsize count) {
  pending_.append(text, static_cast<std::size_t>(count));
  if (pending_.size() >= kPassAt && !Pass()) return 0;
  return count;
}

int Utf16Buffer::sync() { return Pass() ? 0 : -1; }

Utf16Buffer::~Utf16Buffer() {
  // Bytes of a character that never got its rest are handed on too, as U+FFFD.
  Pass();
  if (!pending_.empty()) write_(Utf8ToUtf16(pending_));
}

bool Utf16Buffer::Pass() {
  // Everything but a character still waiting for its last bytes.
  const std::size_t ready = CompleteUtf8Prefix(pending_);
  if (ready == 0) return true;
  const std::u16string text = Utf8ToUtf16(std::string_view(pending_).substr(0, ready));
  pending_.erase(0, ready);
  return write_(text);
}

}  // namespace platform
