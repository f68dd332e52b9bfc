#pragma once
// Items made on several threads a few ahead of the one in use and handed out in list order: the
// scheduling behind a build's compression and the tool's whole-book reading. At most `window`
// items, of at most `budget` bytes together, are being made or waiting at a time (the item due
// next is always let through, however large), so memory stays bounded by the jobs times the
// largest item.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/work_runner.h"

namespace platform {

// How many bytes of items may be made ahead of the one in use: a 32-bit process has 2 GB to
// share among the items in flight and what they are made into.
inline constexpr std::int64_t kBytesInFlight = sizeof(void*) == 4 ? std::int64_t{256} << 20 : std::int64_t{1} << 30;

class OrderedJobs {
 public:
  // Starts `jobs` threads that call `make(item, job)` for items 0 to count - 1 in turn (`job`
  // numbers the thread); `costs` holds each item's bytes (empty: all 0). `make` must not throw.
  OrderedJobs(std::size_t count, unsigned jobs, std::size_t window, std::vector<std::int64_t> costs,
              std::int64_t budget, std::function<void(std::size_t, unsigned)> make);
  OrderedJobs(const OrderedJobs&) = delete;
  OrderedJobs& operator=(const OrderedJobs&) = delete;
  // Stops the threads, also when items were not taken.
  ~OrderedJobs();

  // Waits until item `item` is made; items before it are taken with it. Call with rising items.
  void Take(std::size_t item);

 private:
  void Work(unsigned job);
  void Stop();
  bool MayMakeNext() const;
  std::int64_t CostOf(std::size_t item) const { return item < costs_.size() ? costs_[item] : 0; }

  const std::size_t count_;
  const std::size_t window_;
  const std::vector<std::int64_t> costs_;
  const std::int64_t budget_;
  const std::function<void(std::size_t, unsigned)> make_;
  std::int64_t bytesInFlight_ = 0;  // of the items claimed and not yet taken
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t nextToMake_ = 0;  // the next item a thread claims
  std::size_t nextToTake_ = 0;  // the first item not yet taken
  std::vector<bool> made_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// An IWorkRunner on `jobs` threads (one: the calling thread alone), two items per job ahead.
class ThreadedRunner final : public IWorkRunner {
 public:
  explicit ThreadedRunner(unsigned jobs) : jobs_(jobs < 1 ? 1 : jobs) {}
  unsigned Jobs() const override { return jobs_; }
  void Run(std::size_t count, IOrderedWork& work) override;

 private:
  unsigned jobs_;
};

}  // namespace platform
