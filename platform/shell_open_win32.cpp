#include <windows.h>

#include <shellapi.h>

#include "platform/shell_open.h"

namespace platform {

void OpenWithShell(WindowHandle owner, const std::string& address) {
  ShellExecuteA(static_cast<HWND>(owner), "open", address.c_str(), nullptr, nullptr, SW_SHOW);
}

}  // namespace platform
