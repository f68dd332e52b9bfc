#pragma once
// The tool's text on a console. The tool writes UTF-8; a Windows console shows it only when
// it is handed UTF-16 (WriteConsoleW), whatever its code page. A POSIX terminal, a file and a
// pipe take the UTF-8 bytes as they are.

#include <functional>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

namespace platform {

// A stream buffer that hands UTF-8 text on to `write` as UTF-16, in whole characters: a
// character split between two writes waits for its rest. Malformed bytes become U+FFFD.
// `write` returns false when the text could not be written; the stream then fails.
class Utf16Buffer : public std::streambuf {
 public:
  explicit Utf16Buffer(std::function<bool(std::u16string_view)> write) : write_(std::move(write)) {}
  ~Utf16Buffer() override;

 protected:
  int_type overflow(int_type character) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  bool Pass();

  std::function<bool(std::u16string_view)> write_;
  std::string pending_;
};

enum class StandardStream { Output, Error };

// The buffer that the process's standard output or error should write through: a
// Utf16Buffer over WriteConsoleW when it is a Windows console; nullptr everywhere else, where
// the standard stream's own buffer passes the bytes on unchanged.
std::unique_ptr<std::streambuf> ConsoleBuffer(StandardStream stream);

}  // namespace platform
