#pragma once
// Where the viewer reports when it runs without a window ("/extract", "/?"): the standard
// output and error it was given (a file or a pipe: `extractor.sys /extract DIR > log.txt`),
// else the console of the program that started it (a command prompt; as for every windowed
// program, the prompt does not wait for it unless started with "start /wait"), else nowhere.
// Text is UTF-8; a console gets it as UTF-16, a file or pipe as UTF-8.
#include <windows.h>

#include <string_view>

namespace viewer::win32 {

class StandardOutput {
 public:
  StandardOutput();
  ~StandardOutput();
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  // False when there is nowhere to report to: the caller then shows what matters in a box.
  bool Available() const { return out_ != nullptr || error_ != nullptr; }
  void Out(std::string_view text) { Write(out_ != nullptr ? out_ : error_, text); }
  void Error(std::string_view text) { Write(error_ != nullptr ? error_ : out_, text); }

 private:
  static void Write(HANDLE handle, std::string_view text);

  HANDLE out_ = nullptr;
  HANDLE error_ = nullptr;
  HANDLE console_ = nullptr;  // the parent's console, opened here and closed at the end
};

}  // namespace viewer::win32
