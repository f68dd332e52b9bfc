#include "viewer/win32/search_threads.h"

#include <windows.h>

#include <memory>

namespace viewer::win32 {

namespace {

// Items made ahead of the one taken: pages are small, and a large one waits in memory only
// while the few before it are added.
constexpr LONG kWindow = 4;

// One run: the asking thread (job 0) makes items and takes them in order; the helper thread
// (job 1) makes items while there is room ahead. Items are claimed one at a time from `next`.
struct SharedRun {
  platform::IOrderedWork* work;
  LONG count;
  LONG next;   // the next item to claim
  LONG taken;  // items taken so far
  std::unique_ptr<LONG[]> made;
  HANDLE madeEvent;  // auto-reset: set as each item is made
  HANDLE roomEvent;  // auto-reset: set as each item is taken

  static LONG Read(LONG& value) { return InterlockedCompareExchange(&value, 0, 0); }
  bool HasRoom() { return Read(next) < Read(taken) + kWindow; }
  // Claims and makes the next item on job `job`. False when none is left.
  bool MakeNext(unsigned job) {
    const LONG item = InterlockedIncrement(&next) - 1;
    if (item >= count) return false;
    work->Make(static_cast<std::size_t>(item), job);
    InterlockedExchange(&made[item], 1);
    SetEvent(madeEvent);
    return true;
  }
};

DWORD WINAPI HelpRun(void* parameter) {
  auto& run = *static_cast<SharedRun*>(parameter);
  for (;;) {
    if (!run.HasRoom()) {
      WaitForSingleObject(run.roomEvent, INFINITE);
      continue;
    }
    if (!run.MakeNext(1)) return 0;
  }
}

class TwoThreads final : public platform::IWorkRunner {
 public:
  // Two jobs only where a second processor runs them: dwNumberOfProcessors is the number of
  // logical processors in the current group ("SYSTEM_INFO structure (sysinfoapi.h)").
  unsigned Jobs() const override {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    return system.dwNumberOfProcessors > 1 ? 2 : 1;
  }

  void Run(std::size_t count, platform::IOrderedWork& work) override {
    SharedRun run{&work,
                  static_cast<LONG>(count),
                  0,
                  0,
                  std::unique_ptr<LONG[]>(new LONG[count]()),
                  CreateEventW(nullptr, FALSE, FALSE, nullptr),
                  CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    // Without the events or the thread, the asking thread makes every item itself.
    HANDLE helper = nullptr;
    if (Jobs() > 1 && count > 1 && run.madeEvent != nullptr && run.roomEvent != nullptr)
      helper = CreateThread(nullptr, 0, &HelpRun, &run, 0, nullptr);
    for (LONG item = 0; item < run.count; ++item) {
      while (run.Read(run.made[item]) == 0) {
        if ((helper == nullptr || run.HasRoom()) && run.MakeNext(0)) continue;
        WaitForSingleObject(run.madeEvent, INFINITE);
      }
      work.Take(static_cast<std::size_t>(item));
      InterlockedIncrement(&run.taken);
      if (run.roomEvent != nullptr) SetEvent(run.roomEvent);
    }
    if (helper != nullptr) {
      WaitForSingleObject(helper, INFINITE);
      CloseHandle(helper);
    }
    if (run.madeEvent != nullptr) CloseHandle(run.madeEvent);
    if (run.roomEvent != nullptr) CloseHandle(run.roomEvent);
  }
};

const TwoThreads searchThreads;

}  // namespace

platform::IWorkRunner& SearchThreads() { return const_cast<TwoThreads&>(searchThreads); }

}  // namespace viewer::win32
