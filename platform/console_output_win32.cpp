#include <windows.h>

#include <algorithm>

#include "platform/console_output.h"

namespace platform {

std::unique_ptr<std::streambuf> ConsoleBuffer(StandardStream stream) {
  HANDLE console = GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (console == nullptr || console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) return nullptr;
  return std::make_unique<Utf16Buffer>([console](std::u16string_view text) {
    while (!text.empty()) {
      DWORD written = 0;
      auto count = static_cast<DWORD>(std::min<std::size_t>(text.size(), 16384));
      if (count < text.size() && text[count - 1] >= 0xD800 && text[count - 1] < 0xDC00) --count;  // keep pairs whole
      if (!WriteConsoleW(console, text.data(), count, &written, nullptr) || written == 0) return false;
      text.remove_prefix(written);
    }
    return true;
  });
}

}  // namespace platform
