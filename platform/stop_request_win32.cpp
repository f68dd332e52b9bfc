#include <windows.h>

#include "platform/stop_request.h"

namespace platform {

namespace {

volatile LONG stopRequested = 0;

// "HandlerRoutine callback function": the system calls it on a thread of its own. Returning
// TRUE for Ctrl+C and Ctrl+Break keeps the process alive for its own orderly end; for the
// console being closed the system ends the process once the handler returns, so the handler
// waits a moment for the serving loop to see the request and release what it holds.
BOOL WINAPI NoteStopRequest(DWORD kind) {
  InterlockedExchange(&stopRequested, 1);
  if (kind == CTRL_CLOSE_EVENT) Sleep(1000);
  return TRUE;
}

}  // namespace

// "SetConsoleCtrlHandler function": adds the handler to the process's list.
void CatchStopRequests() {
  InterlockedExchange(&stopRequested, 0);
  SetConsoleCtrlHandler(NoteStopRequest, TRUE);
}

bool StopRequested() { return InterlockedCompareExchange(&stopRequested, 0, 0) != 0; }

}  // namespace platform
