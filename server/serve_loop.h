#pragma once
// The loop that serves the book's connections on the loopback: it accepts connections up to a
// bound, hands each one's bytes to its HttpConnection and sends what that answers, all in one
// thread without blocking, and closes what is over. Runs until asked to stop.

#include <cstddef>
#include <cstdint>

#include "platform/loopback_socket.h"
#include "server/book_server.h"

namespace server {

// The connections served at once; one more is answered 503 and closed. Browsers open about six
// per server.
inline constexpr std::size_t kMaxConnections = 64;

struct ServeClock {
  // Seconds since 1970, UTC, for the answers' Date and the connections' deadlines.
  std::uint32_t (*now)();
  // True once the loop is to end.
  bool (*stopRequested)();
};

// Serves `server` on `listener` (from ListenOnLoopback) until `clock.stopRequested()`, looking
// at it at least every quarter of a second; every connection is closed on the way out. False
// when waiting on the sockets failed (the loop then ends at once).
bool ServeConnections(const platform::Socket& listener, BookServer& server, const ServeClock& clock);

}  // namespace server
