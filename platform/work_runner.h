#pragma once
// Work on the items of a list that may be made on several threads and is used in list order:
// the entries of a book expanded for a search, a verification or an extraction, the files of a
// build compressed. Whoever runs the work decides on how many threads; the result is the same
// for every number. Exception-free, for the viewer stub too.

#include <cstddef>
#include <cstdint>

namespace platform {

class IOrderedWork {
 public:
  // Makes item `item`, on any thread: `job` numbers the thread (0 to the runner's Jobs() - 1),
  // so that each thread may keep tables of its own. Must not throw.
  virtual void Make(std::size_t item, unsigned job) = 0;
  // Uses item `item` on the thread that runs the work, once it is made, items in list order.
  virtual void Take(std::size_t item) = 0;
  // What item `item` weighs while it is made and not yet taken (about its bytes: for an entry,
  // its payload's), against the runner's budget.
  virtual std::int64_t Cost(std::size_t item) const = 0;

 protected:
  ~IOrderedWork() = default;
};

class IWorkRunner {
 public:
  // The threads that Make may run on at once.
  virtual unsigned Jobs() const = 0;
  // Makes and takes items 0 to `count` - 1; returns after the last Take.
  virtual void Run(std::size_t count, IOrderedWork& work) = 0;

 protected:
  ~IWorkRunner() = default;
};

// Runs `work` on the calling thread, each item made and taken before the next.
class InPlaceRunner final : public IWorkRunner {
 public:
  unsigned Jobs() const override { return 1; }
  void Run(std::size_t count, IOrderedWork& work) override {
    for (std::size_t item = 0; item < count; ++item) {
      work.Make(item, 0);
      work.Take(item);
    }
  }
};

}  // namespace platform
