#pragma once
// Answers whose making takes long (a large entry's expansion, a search of the whole book) are
// made on another thread, so that the serving loop goes on answering the other requests
// meanwhile. The loop hands them over and takes them back; the worker only makes them.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "viewer/protocol_answer.h"

namespace server {

// A made answer and the job it was started as.
using MadeAnswer = std::pair<std::uint32_t, viewer::ProtocolAnswer>;

class IAnswerWorker {
 public:
  // Makes the pending `answer` (viewer::ExpandPendingAnswer, with the book's root `root`) as
  // job `job`, on the worker's own thread, after the jobs started before it.
  virtual void Start(std::uint32_t job, viewer::ProtocolAnswer answer, std::string_view root) = 0;
  // Moves the answers made since the last call into `made`.
  virtual void TakeMade(std::vector<MadeAnswer>& made) = 0;

 protected:
  ~IAnswerWorker() = default;
};

}  // namespace server
