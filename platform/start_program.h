#pragma once
// Starting a program.

#include <string>

namespace platform {

// Starts the program file at `path` as a new process with no arguments, its window shown
// normally (SW_SHOWNORMAL), and returns at once. The whole path names the program, blanks
// and all: it is never split or passed through a shell. Whether the program could be started
// is not reported.
void StartProgram(const std::string& path);

}  // namespace platform
