#include <csignal>

#include "platform/stop_request.h"

namespace platform {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void NoteStopRequest(int /*signal*/) { stopRequested = 1; }

}  // namespace

void CatchStopRequests() {
  stopRequested = 0;
  struct sigaction action {};
  action.sa_handler = NoteStopRequest;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait in progress ends with EINTR, so the request is seen at once.
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() { return stopRequested != 0; }

}  // namespace platform
