#pragma once
// The answer worker of the tool's server: one thread of its own, with decoder tables of its
// own, that makes the answers in the order they were started. The book's source must allow
// reads from several threads (package::FileSource does).

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "compression/lzh_decoder.h"
#include "server/answer_worker.h"
#include "viewer/book.h"

namespace server {

class ThreadedAnswerWorker final : public IAnswerWorker {
 public:
  // Works on `book`, which outlives the worker. The book's search is then used by this thread
  // alone: the server hands every search to the worker.
  explicit ThreadedAnswerWorker(viewer::Book& book);
  ThreadedAnswerWorker(const ThreadedAnswerWorker&) = delete;
  ThreadedAnswerWorker& operator=(const ThreadedAnswerWorker&) = delete;
  // Ends after the job in hand; jobs not begun are dropped.
  ~ThreadedAnswerWorker();

  void Start(std::uint32_t job, viewer::ProtocolAnswer answer, std::string_view root) override;
  void TakeMade(std::vector<MadeAnswer>& made) override;

 private:
  struct Job {
    std::uint32_t number;
    viewer::ProtocolAnswer answer;
    std::string root;
  };

  void Work();

  viewer::Book& book_;
  const std::unique_ptr<compression::LzhDecoderTables> tables_;
  std::mutex mutex_;
  std::condition_variable started_;
  std::deque<Job> waiting_;
  std::vector<MadeAnswer> made_;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once everything it uses is made
};

}  // namespace server
