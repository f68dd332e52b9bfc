#pragma once
// The running program's own file.

#include <string>

namespace platform {

// The full path of the running program's executable file. Raises platform::Exception
// ("Cannot find the program's own file") when the system cannot tell.
std::string ProgramPath();

}  // namespace platform
