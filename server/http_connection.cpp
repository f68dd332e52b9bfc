#include "server/http_connection.h"

#include <utility>

namespace server {

HttpConnection::HttpConnection(BookServer& server, std::uint32_t now)
    : server_(server), deadline_(now + kIdleSeconds) {}

bool HttpConnection::WantsToReceive() const {
  return state_ == State::Draining || (state_ == State::Reading && received_.size() <= kMaxRequestHead);
}

void HttpConnection::Received(std::string_view bytes, std::uint32_t now) {
  if (state_ != State::Reading) return;  // draining: dropped
  received_ += bytes;
  AnswerNext(now);
}

void HttpConnection::ClientClosed() {
  // An answer in progress, or being made, still goes out (the client may have closed only its
  // sending side).
  if (state_ != State::Sending && state_ != State::Awaiting) state_ = State::Closed;
}

void HttpConnection::AnswerNext(std::uint32_t now) {
  HttpRequest request;
  const HeadOutcome outcome = ReadRequestHead(received_, request);
  switch (outcome.status) {
    case HeadStatus::Incomplete:
      return;
    case HeadStatus::Refused:
      // What follows a malformed head cannot be trusted to be a request: nothing more is read.
      reply_ = TextReply(outcome.refusal, outcome.reason, true, true, now);
      received_.clear();
      break;
    case HeadStatus::Complete:
      reply_ = server_.Answer(request, now);
      received_.erase(0, outcome.length);
      if (reply_.awaitedJob != 0) {
        request_ = std::move(request);
        state_ = State::Awaiting;
        return;
      }
      break;
  }
  StartSending(now);
}

void HttpConnection::JobMade(std::uint32_t now) {
  if (state_ != State::Awaiting) return;
  reply_ = server_.AnswerMade(request_, reply_.awaitedJob, now);
  StartSending(now);
}

void HttpConnection::StartSending(std::uint32_t now) {
  state_ = State::Sending;
  headSent_ = 0;
  bodySent_ = 0;
  deadline_ = now + kIdleSeconds;
}

std::string_view HttpConnection::Waiting() const {
  if (state_ != State::Sending) return {};
  if (headSent_ < reply_.head.size()) return std::string_view(reply_.head).substr(headSent_);
  return std::string_view(reply_.Body() + bodySent_, static_cast<std::size_t>(reply_.bodyLength - bodySent_));
}

void HttpConnection::Sent(std::size_t count, std::uint32_t now) {
  if (state_ != State::Sending || count == 0) return;
  deadline_ = now + kIdleSeconds;
  const std::size_t headLeft = reply_.head.size() - headSent_;
  const std::size_t fromHead = count < headLeft ? count : headLeft;
  headSent_ += fromHead;
  bodySent_ += static_cast<std::int64_t>(count - fromHead);
  if (headSent_ < reply_.head.size() || bodySent_ < reply_.bodyLength) return;
  // The answer is out.
  if (reply_.closeAfter) {
    state_ = State::Draining;
    deadline_ = now + kDrainSeconds;
    received_.clear();
  } else {
    state_ = State::Reading;
    reply_ = HttpReply();
    AnswerNext(now);  // a pipelined request may wait already
  }
}

bool HttpConnection::Over(std::uint32_t now) const {
  return state_ == State::Closed || (state_ != State::Awaiting && static_cast<std::int32_t>(now - deadline_) >= 0);
}

}  // namespace server
