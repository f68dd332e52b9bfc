#include "platform/ordered_jobs.h"

#include <algorithm>
#include <utility>

namespace platform {

OrderedJobs::OrderedJobs(std::size_t count, unsigned jobs, std::size_t window, std::vector<std::int64_t> costs,
                         std::int64_t budget, std::function<void(std::size_t, unsigned)> make)
    : count_(count),
      window_(std::max<std::size_t>(window, 1)),
      costs_(std::move(costs)),
      budget_(budget),
      make_(std::move(make)),
      made_(count, false) {
  const unsigned threads = std::max(jobs, 1u);
  threads_.reserve(threads);
  try {
    for (unsigned job = 0; job < threads; ++job) threads_.emplace_back(&OrderedJobs::Work, this, job);
  } catch (...) {
    Stop();  // the threads already started must end before the object goes
    throw;
  }
}

OrderedJobs::~OrderedJobs() { Stop(); }

void OrderedJobs::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
}

void OrderedJobs::Work(unsigned job) {
  for (;;) {
    std::size_t item;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || MayMakeNext(); });
      if (stopping_) return;
      item = nextToMake_++;
      bytesInFlight_ += CostOf(item);
    }
    make_(item, job);
    {
      std::lock_guard lock(mutex_);
      made_[item] = true;
    }
    changed_.notify_all();
  }
}

// Items are claimed in list order, so the item due next is either claimed already or the next
// to claim, and then nothing is in flight: it never waits for the budget.
bool OrderedJobs::MayMakeNext() const {
  if (nextToMake_ >= count_ || nextToMake_ >= nextToTake_ + window_) return false;
  return bytesInFlight_ == 0 || bytesInFlight_ + CostOf(nextToMake_) <= budget_;
}

void OrderedJobs::Take(std::size_t item) {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return made_[item]; });
    for (; nextToTake_ <= item; ++nextToTake_) bytesInFlight_ -= CostOf(nextToTake_);
  }
  changed_.notify_all();
}

void ThreadedRunner::Run(std::size_t count, IOrderedWork& work) {
  if (jobs_ == 1 || count < 2) {
    InPlaceRunner().Run(count, work);
    return;
  }
  std::vector<std::int64_t> costs(count);
  for (std::size_t item = 0; item < count; ++item) costs[item] = std::max<std::int64_t>(work.Cost(item), 0);
  OrderedJobs jobs(count, jobs_, 2 * static_cast<std::size_t>(jobs_), std::move(costs), kBytesInFlight,
                   [&work](std::size_t item, unsigned job) { work.Make(item, job); });
  for (std::size_t item = 0; item < count; ++item) {
    jobs.Take(item);
    work.Take(item);
  }
}

}  // namespace platform
