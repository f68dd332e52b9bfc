#pragma once
// One client's connection to the loopback server, as a state machine without sockets: the
// serving loop hands it the bytes it received and sends what it says waits. Requests are
// answered one at a time in order (pipelined ones wait in the buffer), and no more is read
// while an answer waits or is being made, so a connection holds at most one request head and
// one answer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "server/book_server.h"
#include "server/http_reply.h"

namespace server {

// A connection waiting for a request (or sending an answer without progress) this long is
// closed: an absolute deadline, so that a byte now and then does not hold a slot.
inline constexpr std::uint32_t kIdleSeconds = 30;
// After its last answer a closing connection reads and drops what the client still sends, at
// most this long, so that its unread bytes do not make the system reset the connection before
// the answer arrived.
inline constexpr std::uint32_t kDrainSeconds = 2;

class HttpConnection {
 public:
  HttpConnection(BookServer& server, std::uint32_t now);

  // True while the connection takes bytes: no answer waits, and the buffer has room (or the
  // connection is only draining).
  bool WantsToReceive() const;
  // Takes `bytes` received at `now` and answers every complete request it can.
  void Received(std::string_view bytes, std::uint32_t now);
  // The client closed its side: nothing more comes.
  void ClientClosed();

  // The bytes to send next (part of an answer's head or body); empty when none wait.
  std::string_view Waiting() const;
  // `count` bytes of Waiting() were sent at `now`.
  void Sent(std::size_t count, std::uint32_t now);

  // True when the connection has sent its last answer and should stop sending (the loop then
  // shuts down its sending side once, and goes on reading to drain it).
  bool SendingDone() const { return state_ == State::Draining || state_ == State::Closed; }
  // True when the connection is over: closed by the client, drained, or past its deadline
  // (which does not run while its answer is being made).
  bool Over(std::uint32_t now) const;

  // The job whose answer the connection waits for, or 0.
  std::uint32_t AwaitedJob() const { return state_ == State::Awaiting ? reply_.awaitedJob : 0; }
  // The awaited job is made (BookServer::CollectMadeAnswers named it): its answer is sent.
  void JobMade(std::uint32_t now);

 private:
  enum class State { Reading, Awaiting, Sending, Draining, Closed };

  void AnswerNext(std::uint32_t now);
  void StartSending(std::uint32_t now);

  BookServer& server_;
  State state_ = State::Reading;
  std::string received_;
  HttpRequest request_;  // Awaiting: the request whose answer is being made
  HttpReply reply_;
  std::size_t headSent_ = 0;
  std::int64_t bodySent_ = 0;
  std::uint32_t deadline_;
};

}  // namespace server
