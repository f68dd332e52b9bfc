#pragma once
// Conversions between the system's UTF-16 and the viewer's byte texts.
#include <windows.h>

#include <string>
#include <string_view>

namespace viewer::win32 {

std::string Utf8Of(const wchar_t* text);
std::wstring WideOfUtf8(std::string_view text);
// A text in the system's ANSI code page (a Leafbook's header texts).
std::wstring WideOfAnsi(std::string_view text);
// The same text in UTF-8.
std::string Utf8OfAnsi(std::string_view text);

}  // namespace viewer::win32
