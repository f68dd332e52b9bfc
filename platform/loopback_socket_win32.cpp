// Winsock's side of the loopback sockets.
//
// Listening on 127.0.0.1 only, never on every address: a program that listens on all
// addresses is what Windows Defender Firewall asks the user about, and a server for this
// machine's own browser has no business being reachable from the network. (Microsoft's
// documentation that was checked, "Filtering condition flags" of the Windows Filtering
// Platform, shows loopback traffic as a condition of its own, FWP_CONDITION_FLAG_IS_LOOPBACK;
// no Microsoft page found states outright that listening on the loopback raises no prompt.)

#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/loopback_socket.h"

namespace platform {

namespace {

SOCKET Handle(const Socket& socket) { return static_cast<SOCKET>(socket.Get()); }

bool WouldBlock() { return WSAGetLastError() == WSAEWOULDBLOCK; }

bool MakeNonBlocking(SOCKET socket) {
  u_long on = 1;
  return ioctlsocket(socket, FIONBIO, &on) == 0;
}

}  // namespace

void Socket::Close() {
  if (handle_ != kNoSocket) closesocket(static_cast<SOCKET>(handle_));
  handle_ = kNoSocket;
}

// "WSAStartup function (winsock2.h)": every process calls it before any other Winsock call,
// and WSACleanup once for each successful call.
bool StartSocketLibrary() {
  WSADATA data;
  return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

void StopSocketLibrary() { WSACleanup(); }

ListenOutcome ListenOnLoopback(std::uint16_t port, Socket& listener, std::uint16_t& boundPort) {
  Socket socket(static_cast<SocketHandle>(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)));
  if (Handle(socket) == INVALID_SOCKET) return ListenOutcome::Failed;
  // "Using SO_REUSEADDR and SO_EXCLUSIVEADDRUSE": without SO_EXCLUSIVEADDRUSE another program
  // may bind our port with SO_REUSEADDR and take the connections meant for us; set before bind.
  BOOL on = TRUE;
  if (setsockopt(Handle(socket), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on) != 0)
    return ListenOutcome::Failed;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(Handle(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = WSAGetLastError();
    // "bind function (winsock2.h)": WSAEADDRINUSE, and WSAEACCES when another socket holds the
    // port exclusively.
    return error == WSAEADDRINUSE || error == WSAEACCES ? ListenOutcome::PortInUse : ListenOutcome::Failed;
  }
  if (listen(Handle(socket), SOMAXCONN) != 0 || !MakeNonBlocking(Handle(socket))) return ListenOutcome::Failed;
  int length = sizeof address;
  if (getsockname(Handle(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0) return ListenOutcome::Failed;
  boundPort = ntohs(address.sin_port);
  listener = std::move(socket);
  return ListenOutcome::Listening;
}

bool AcceptConnection(const Socket& listener, Socket& connection) {
  const SOCKET accepted = accept(Handle(listener), nullptr, nullptr);
  if (accepted == INVALID_SOCKET) return false;
  connection = Socket(static_cast<SocketHandle>(accepted));
  // "accept function (winsock2.h)": the accepted socket has the listening socket's properties,
  // non-blocking included; set again all the same, since nothing else may block the loop.
  MakeNonBlocking(accepted);
  BOOL on = TRUE;
  setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
  return true;
}

std::ptrdiff_t ReceiveSome(const Socket& socket, char* buffer, std::size_t size) {
  const int count = recv(Handle(socket), buffer, static_cast<int>(size > 0x10000000 ? 0x10000000 : size), 0);
  if (count >= 0) return count;
  return WouldBlock() ? kSocketWouldBlock : kSocketFailed;
}

std::ptrdiff_t SendSome(const Socket& socket, const char* data, std::size_t size) {
  const int count = send(Handle(socket), data, static_cast<int>(size > 0x10000000 ? 0x10000000 : size), 0);
  if (count >= 0) return count;
  return WouldBlock() ? kSocketWouldBlock : kSocketFailed;
}

void ShutdownSending(const Socket& socket) { shutdown(Handle(socket), SD_SEND); }

// "WSAPoll function (winsock2.h)" (Windows Vista and later): as poll, with POLLRDNORM and
// POLLWRNORM; errors and hang-ups are always reported.
bool WaitForSockets(std::vector<SocketWait>& waits, int timeoutMs) {
  std::vector<WSAPOLLFD> polled(waits.size());
  for (std::size_t index = 0; index < waits.size(); ++index) {
    polled[index].fd = static_cast<SOCKET>(waits[index].socket);
    polled[index].events =
        static_cast<SHORT>((waits[index].read ? POLLRDNORM : 0) | (waits[index].write ? POLLWRNORM : 0));
  }
  if (WSAPoll(polled.data(), static_cast<ULONG>(polled.size()), timeoutMs) == SOCKET_ERROR) return false;
  for (std::size_t index = 0; index < waits.size(); ++index) {
    const SHORT events = polled[index].revents;
    waits[index].readable = (events & (POLLRDNORM | POLLERR | POLLHUP | POLLNVAL)) != 0;
    waits[index].writable = (events & (POLLWRNORM | POLLERR)) != 0;
  }
  return true;
}

}  // namespace platform
