#pragma once
// The user's request to stop a program that runs until stopped (`leafbook serve`): Ctrl+C or
// SIGTERM on POSIX, Ctrl+C, Ctrl+Break or closing the console on Windows. Once caught, the
// request is only noted; the program looks at it and ends in its own time, releasing what it
// holds.

namespace platform {

// From now on, a stop request is noted instead of ending the process; one noted before is
// forgotten.
void CatchStopRequests();
// True once a stop request came.
bool StopRequested();

}  // namespace platform
