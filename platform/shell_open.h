#pragma once
// Opening an address or a document with the shell's verb "open".

#include <string>

#include "platform/window_handle.h"

namespace platform {

// Windows: ShellExecuteA(owner, "open", address, no parameters, no folder, SW_SHOW). POSIX:
// xdg-open with the address as its one argument, no shell in between. Whether the address
// could be opened is not reported: the shell tells the user itself, or nobody does.
void OpenWithShell(WindowHandle owner, const std::string& address);

}  // namespace platform
