#include "platform/help_viewer.h"

namespace platform {

void RunHelpCommand(WindowHandle, const std::string&, int, std::uintptr_t) {}

}  // namespace platform
