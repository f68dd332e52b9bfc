#include <windows.h>

#include <shellapi.h>

#include <optional>
#include <string_view>

#include "platform/errors.h"
#include "platform/program_arguments.h"

namespace platform {

namespace {

// `text` in the ANSI code page when every character has its own byte sequence there; nothing
// when one would be replaced. WC_NO_BEST_FIT_CHARS keeps the system from picking a look-alike
// ("a" for "ā"), which would name another file. When UTF-8 is the ANSI code page (the
// system-wide setting of Windows 10 1903 and later), every character converts, and neither
// that flag nor the default-character report may be passed (WideCharToMultiByte's
// documentation).
std::optional<std::string> InCodePage(std::wstring_view text) {
  if (text.empty()) return std::string();
  const bool utf8 = GetACP() == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* const usedDefaultReport = utf8 ? nullptr : &usedDefault;
  const int wideLength = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_ACP, flags, text.data(), wideLength, nullptr, 0, nullptr, usedDefaultReport);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string narrow(static_cast<std::size_t>(length), '\0');
  if (WideCharToMultiByte(CP_ACP, flags, text.data(), wideLength, narrow.data(), length, nullptr, usedDefaultReport) !=
          length ||
      usedDefault)
    return std::nullopt;
  return narrow;
}

// The short (8.3) form of the existing file or folder `path`, or nothing. Where the file system
// keeps no short name, the system hands back the long name itself.
std::optional<std::wstring> ShortForm(const std::wstring& path) {
  const DWORD needed = GetShortPathNameW(path.c_str(), nullptr, 0);
  if (needed == 0) return std::nullopt;
  std::wstring shortPath(needed, L'\0');
  const DWORD length = GetShortPathNameW(path.c_str(), shortPath.data(), needed);
  if (length == 0 || length >= needed) return std::nullopt;
  shortPath.resize(length);
  return shortPath;
}

// `argument` in the code page through the short form of its longest existing part: the parts
// after it are kept as typed (a file or folder that a command is to create).
std::optional<std::string> InCodePageThroughShortForm(const std::wstring& argument) {
  std::size_t end = argument.size();
  while (end > 0) {
    if (const std::optional<std::wstring> shortPath = ShortForm(argument.substr(0, end)))
      return InCodePage(*shortPath + argument.substr(end));
    const std::size_t separator = argument.find_last_of(L"\\/", end - 1);
    if (separator == std::wstring::npos || separator == 0) break;
    end = separator;
  }
  return std::nullopt;
}

// `text` in UTF-8, the tool's text for the terminal (platform/utf8.h).
std::string Utf8Of(const std::wstring& text) {
  const int wideLength = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

// Frees what CommandLineToArgvW returned, on every path.
class ArgumentList {
 public:
  ArgumentList() : arguments_(CommandLineToArgvW(GetCommandLineW(), &count_)) {}
  ArgumentList(const ArgumentList&) = delete;
  ArgumentList& operator=(const ArgumentList&) = delete;
  ~ArgumentList() {
    if (arguments_ != nullptr) LocalFree(arguments_);
  }
  int Count() const { return arguments_ != nullptr ? count_ : 0; }
  const wchar_t* operator[](int index) const { return arguments_[index]; }

 private:
  int count_ = 0;
  LPWSTR* arguments_;
};

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  const ArgumentList wide;
  // Without the system's copy, the C runtime's is all there is.
  if (wide.Count() == 0) return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
  std::vector<std::string> arguments;
  for (int index = 1; index < wide.Count(); ++index) {
    const std::wstring argument = wide[index];
    std::optional<std::string> narrow = InCodePage(argument);
    if (!narrow) narrow = InCodePageThroughShortForm(argument);
    if (!narrow)
      throw Exception("cannot use \"" + Utf8Of(argument) + "\": it holds characters outside this system's code page (" +
                      std::to_string(GetACP()) +
                      "), and it has no short name to stand in for it (the file system keeps none there, or it does "
                      "not exist yet)");
    arguments.push_back(std::move(*narrow));
  }
  return arguments;
}

}  // namespace platform
