#include "platform/detached_process_posix.h"
#include "platform/start_program.h"

namespace platform {

void StartProgram(const std::string& path) { posix::StartDetached({path}, false); }

}  // namespace platform
