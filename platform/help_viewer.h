#pragma once
// The system's help viewer.

#include <cstdint>
#include <string>

#include "platform/window_handle.h"

namespace platform {

// Windows: WinHelpA(owner, helpFile, command, data); the viewer reports a missing file itself.
// POSIX has no such viewer: nothing happens.
void RunHelpCommand(WindowHandle owner, const std::string& helpFile, int command, std::uintptr_t data);

}  // namespace platform
