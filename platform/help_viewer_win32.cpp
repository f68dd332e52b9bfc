#include <windows.h>

#include "platform/help_viewer.h"

namespace platform {

void RunHelpCommand(WindowHandle owner, const std::string& helpFile, int command, std::uintptr_t data) {
  WinHelpA(static_cast<HWND>(owner), helpFile.c_str(), static_cast<UINT>(command), data);
}

}  // namespace platform
