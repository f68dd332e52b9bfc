#pragma once
// A window of the system, as the portable headers pass it around: an HWND on Windows, unused
// elsewhere. Only *_win32.cpp files and ui/win32 look inside.

namespace platform {
using WindowHandle = void*;
}
