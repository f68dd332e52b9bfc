#include "platform/detached_process_posix.h"
#include "platform/shell_open.h"

namespace platform {

void OpenWithShell(WindowHandle, const std::string& address) { posix::StartDetached({"xdg-open", address}, true); }

}  // namespace platform
