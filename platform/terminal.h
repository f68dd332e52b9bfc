#pragma once
// Whether the process's standard error goes to a terminal (a console window on Windows)
// rather than to a file or a pipe.

namespace platform {

bool StandardErrorIsTerminal();

}  // namespace platform
