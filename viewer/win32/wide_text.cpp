#include "viewer/win32/wide_text.h"

namespace viewer::win32 {

namespace {

std::wstring Widen(UINT codePage, std::string_view text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

}  // namespace

std::string Utf8Of(const wchar_t* text) {
  if (text == nullptr || *text == L'\0') return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
  narrow.pop_back();  // the terminating zero
  return narrow;
}

std::wstring WideOfUtf8(std::string_view text) { return Widen(CP_UTF8, text); }
std::wstring WideOfAnsi(std::string_view text) { return Widen(CP_ACP, text); }
std::string Utf8OfAnsi(std::string_view text) { return Utf8Of(WideOfAnsi(text).c_str()); }

}  // namespace viewer::win32
