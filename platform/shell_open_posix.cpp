#include "platform/shell_open.h"

#include "platform/detached_process_posix.h"

namespace platform {

void OpenWithShell(WindowHandle, const std::string& address) {
  posix::StartDetached({"xdg-open", address}, true);
}

}  // namespace platform
