#pragma once
// TCP sockets on the loopback address, as the book's server needs them: one listening socket
// on 127.0.0.1 and the connections it accepts, all non-blocking, and a wait for any of them to
// be ready. One header, with a POSIX (loopback_socket_posix.cpp) and a Winsock
// (loopback_socket_win32.cpp) implementation picked by the build. Reports failures by return
// values, never exceptions: the viewer stub carries it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A socket as the system names it: a file descriptor on POSIX, a SOCKET on Windows.
using SocketHandle = std::uintptr_t;
inline constexpr SocketHandle kNoSocket = ~SocketHandle{0};

// Owns one socket and closes it when it goes.
class Socket {
 public:
  Socket() = default;
  explicit Socket(SocketHandle handle) : handle_(handle) {}
  Socket(Socket&& other) noexcept : handle_(other.handle_) { other.handle_ = kNoSocket; }
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() { Close(); }

  SocketHandle Get() const { return handle_; }
  bool IsOpen() const { return handle_ != kNoSocket; }
  void Close();

 private:
  SocketHandle handle_ = kNoSocket;
};

// Starts the system's socket library (Winsock's WSAStartup; nothing on POSIX, where sends
// never raise SIGPIPE); false when it cannot be started. Each successful start is ended by
// StopSocketLibrary (WSACleanup). SocketLibrary pairs them.
bool StartSocketLibrary();
void StopSocketLibrary();

// The system's socket library for as long as the object lives.
class SocketLibrary {
 public:
  SocketLibrary() : ready_(StartSocketLibrary()) {}
  ~SocketLibrary() {
    if (ready_) StopSocketLibrary();
  }
  SocketLibrary(const SocketLibrary&) = delete;
  SocketLibrary& operator=(const SocketLibrary&) = delete;
  bool Ready() const { return ready_; }

 private:
  bool ready_;
};

enum class ListenOutcome { Listening, PortInUse, Failed };

// Listens on 127.0.0.1 only, at `port` (0: a free port that the system picks), non-blocking,
// into `listener`; `boundPort` is the port listened on. PortInUse when another socket holds
// the port, Failed for any other refusal. No other program can take the port from us while
// we listen (Windows: SO_EXCLUSIVEADDRUSE).
ListenOutcome ListenOnLoopback(std::uint16_t port, Socket& listener, std::uint16_t& boundPort);

// Accepts one waiting connection into `connection`, non-blocking, with Nagle's delay off
// (answers go out as soon as they are written). False when none waits or accepting failed.
bool AcceptConnection(const Socket& listener, Socket& connection);

inline constexpr std::ptrdiff_t kSocketWouldBlock = -1;
inline constexpr std::ptrdiff_t kSocketFailed = -2;

// Receives up to `size` bytes into `buffer`: the count received, 0 when the other side closed
// its sending side, kSocketWouldBlock when nothing waits, kSocketFailed on an error (a reset).
std::ptrdiff_t ReceiveSome(const Socket& socket, char* buffer, std::size_t size);
// Sends up to `size` bytes: the count sent, kSocketWouldBlock when the system takes none now,
// kSocketFailed on an error.
std::ptrdiff_t SendSome(const Socket& socket, const char* data, std::size_t size);
// Ends our sending side (the other side reads the end of the stream); receiving goes on.
void ShutdownSending(const Socket& socket);

struct SocketWait {
  SocketHandle socket = kNoSocket;
  bool read = false;  // wait for bytes (or a connection, or the end of the stream)
  bool write = false;
  bool readable = false;  // set by WaitForSockets: also on an error or a hang-up
  bool writable = false;
};

// Waits at most `timeoutMs` milliseconds for one of `waits` to be ready and marks those that
// are. False when the wait itself failed.
bool WaitForSockets(std::vector<SocketWait>& waits, int timeoutMs);

}  // namespace platform
