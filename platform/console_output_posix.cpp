#include "platform/console_output.h"

namespace platform {

std::unique_ptr<std::streambuf> ConsoleBuffer(StandardStream) { return nullptr; }

}  // namespace platform
