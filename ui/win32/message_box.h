#pragma once
// The message box of the Win32 backend: the caption, the text and one OK button, no icon,
// modal over its owner. The system's MessageBox may play the default beep as it opens a box
// without an icon (older Windows do); this box plays nothing, so that a message sounds only
// where the program itself beeps. Internal to ui/win32.

#include <windows.h>

#include <string>

namespace ui::win32 {

// The box's text control has the id that the system's boxes give theirs; its button is IDOK.
inline constexpr int kMessageTextId = 0xFFFF;

// Shows the box and returns when the author has closed it (OK, Enter, Escape or the close
// button). `owner` is disabled meanwhile; null shows a box of its own.
void ShowMessageBox(HWND owner, const std::string& caption, const std::string& text);

}  // namespace ui::win32
