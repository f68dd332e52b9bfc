#include "server/threaded_answer_worker.h"

#include <utility>

namespace server {

ThreadedAnswerWorker::ThreadedAnswerWorker(viewer::Book& book)
    : book_(book), tables_(std::make_unique<compression::LzhDecoderTables>()), thread_([this] { Work(); }) {}

ThreadedAnswerWorker::~ThreadedAnswerWorker() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  started_.notify_one();
  thread_.join();
}

void ThreadedAnswerWorker::Start(std::uint32_t job, viewer::ProtocolAnswer answer, std::string_view root) {
  {
    const std::lock_guard lock(mutex_);
    waiting_.push_back(Job{job, std::move(answer), std::string(root)});
  }
  started_.notify_one();
}

void ThreadedAnswerWorker::TakeMade(std::vector<MadeAnswer>& made) {
  const std::lock_guard lock(mutex_);
  for (MadeAnswer& answer : made_) made.push_back(std::move(answer));
  made_.clear();
}

void ThreadedAnswerWorker::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    started_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;
    Job job = std::move(waiting_.front());
    waiting_.pop_front();
    lock.unlock();
    viewer::ExpandPendingAnswer(book_, *tables_, job.answer, job.root);
    lock.lock();
    made_.emplace_back(job.number, std::move(job.answer));
  }
}

}  // namespace server
