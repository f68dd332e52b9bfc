#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/loopback_socket.h"

namespace platform {

namespace {

int Descriptor(const Socket& socket) { return static_cast<int>(socket.Get()); }

bool MakeNonBlocking(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL, 0);
  return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

void Socket::Close() {
  if (handle_ != kNoSocket) ::close(static_cast<int>(handle_));
  handle_ = kNoSocket;
}

// Sockets need no start on POSIX: a send to a connection that the other side reset reports
// EPIPE (MSG_NOSIGNAL) instead of ending the process with SIGPIPE.
bool StartSocketLibrary() { return true; }
void StopSocketLibrary() {}

ListenOutcome ListenOnLoopback(std::uint16_t port, Socket& listener, std::uint16_t& boundPort) {
  Socket socket(static_cast<SocketHandle>(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)));
  if (static_cast<int>(socket.Get()) < 0) return ListenOutcome::Failed;
  // On Linux SO_REUSEADDR lets us listen again at once on a port whose old connections wait
  // out their TIME_WAIT; it never lets two sockets listen on one port.
  const int on = 1;
  ::setsockopt(Descriptor(socket), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(Descriptor(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return errno == EADDRINUSE ? ListenOutcome::PortInUse : ListenOutcome::Failed;
  if (::listen(Descriptor(socket), SOMAXCONN) != 0 || !MakeNonBlocking(Descriptor(socket)))
    return ListenOutcome::Failed;
  socklen_t length = sizeof address;
  if (::getsockname(Descriptor(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return ListenOutcome::Failed;
  boundPort = ntohs(address.sin_port);
  listener = std::move(socket);
  return ListenOutcome::Listening;
}

bool AcceptConnection(const Socket& listener, Socket& connection) {
  const int accepted = ::accept4(Descriptor(listener), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (accepted < 0) return false;
  connection = Socket(static_cast<SocketHandle>(accepted));
  const int on = 1;
  ::setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return true;
}

std::ptrdiff_t ReceiveSome(const Socket& socket, char* buffer, std::size_t size) {
  const ssize_t count = ::recv(Descriptor(socket), buffer, size, 0);
  if (count >= 0) return count;
  return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? kSocketWouldBlock : kSocketFailed;
}

std::ptrdiff_t SendSome(const Socket& socket, const char* data, std::size_t size) {
  const ssize_t count = ::send(Descriptor(socket), data, size, MSG_NOSIGNAL);
  if (count >= 0) return count;
  return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? kSocketWouldBlock : kSocketFailed;
}

void ShutdownSending(const Socket& socket) { ::shutdown(Descriptor(socket), SHUT_WR); }

bool WaitForSockets(std::vector<SocketWait>& waits, int timeoutMs) {
  std::vector<pollfd> polled(waits.size());
  for (std::size_t index = 0; index < waits.size(); ++index) {
    polled[index].fd = static_cast<int>(waits[index].socket);
    polled[index].events = static_cast<short>((waits[index].read ? POLLIN : 0) | (waits[index].write ? POLLOUT : 0));
  }
  const int ready = ::poll(polled.data(), polled.size(), timeoutMs);
  if (ready < 0) {
    for (SocketWait& wait : waits) wait.readable = wait.writable = false;
    return errno == EINTR;  // a signal (Ctrl+C) ends the wait early
  }
  for (std::size_t index = 0; index < waits.size(); ++index) {
    const short events = polled[index].revents;
    waits[index].readable = (events & (POLLIN | POLLERR | POLLHUP)) != 0;
    waits[index].writable = (events & (POLLOUT | POLLERR)) != 0;
  }
  return true;
}

}  // namespace platform
