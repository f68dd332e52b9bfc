#pragma once
// Starting a program on POSIX without waiting for it and without leaving a zombie behind.
// Shared by start_program_posix.cpp and shell_open_posix.cpp.

#include <string>
#include <vector>

namespace platform::posix {

// Runs `arguments[0]` with `arguments` (searched in PATH when `searchPath`), in a grandchild
// process that the system reaps; returns once the intermediate child has ended. Failures are
// not reported.
void StartDetached(const std::vector<std::string>& arguments, bool searchPath);

}  // namespace platform::posix
