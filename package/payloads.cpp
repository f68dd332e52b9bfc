#include "package/payloads.h"

#include "compression/SECompress.h"
#include "compression/lzh.h"
#include "package/errors.h"
#include "package/leafbook_format.h"

namespace package {

platform::FileStream OpenSourceFile(const std::string& path, std::int64_t& size) {
  platform::FileStream file = platform::FileStream::OpenRead(path);
  size = file.Size();
  if (size > package::kLargestLength) throw ELeafbookTooLarge::ForFile(path);
  return file;
}

std::unique_ptr<platform::MemoryStream> MakePayload(const std::string& path) {
  auto payload = std::make_unique<platform::MemoryStream>();
  platform::MemoryStream source;
  {
    std::int64_t size = 0;
    platform::FileStream file = OpenSourceFile(path, size);
    source.SetSize(size);
    file.ReadBuffer(source.Memory(), size);
  }
  // Compression fails only when the codec cannot get its tables (releasing them cannot fail);
  // an entry without its payload would be a damaged Leafbook.
  if (!compression::TSECompress().CompressStream(source, *payload))
    throw compression::ElzhException(compression::kLzhAllocFailedMessage);
  return payload;
}

namespace {

// The size of the file at `path`, or 0 when it cannot be opened (its worker reports that).
std::int64_t SizeOrZero(const std::string& path) {
  try {
    return platform::FileStream::OpenRead(path).Size();
  } catch (const platform::Exception&) {
    return 0;
  }
}

}  // namespace

ParallelPayloads::ParallelPayloads(std::vector<std::string> files, unsigned jobs, std::size_t window,
                                   std::int64_t byteBudget)
    : files_(std::move(files)),
      window_(std::max<std::size_t>(window, 1)),
      byteBudget_(byteBudget),
      results_(files_.size()) {
  sizes_.reserve(files_.size());
  for (const std::string& path : files_) sizes_.push_back(SizeOrZero(path));
  const unsigned count = std::max(jobs, 1u);
  workers_.reserve(count);
  try {
    for (unsigned i = 0; i < count; ++i) workers_.emplace_back(&ParallelPayloads::Work, this);
  } catch (...) {
    Stop();  // the workers already started must end before the object goes
    throw;
  }
}

ParallelPayloads::~ParallelPayloads() { Stop(); }

void ParallelPayloads::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void ParallelPayloads::Work() {
  for (;;) {
    std::size_t index;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || MayMakeNext(); });
      if (stopping_) return;
      index = nextToMake_++;
      bytesInFlight_ += sizes_[index];
    }
    Result result;
    try {
      result.payload = MakePayload(files_[index]);
    } catch (...) {
      result.error = std::current_exception();
    }
    result.ready = true;
    {
      std::lock_guard lock(mutex_);
      results_[index] = std::move(result);
    }
    changed_.notify_all();
  }
}

// Files are claimed in list order, so the file due next is either claimed already or the next
// to claim, and then nothing is in flight: it never waits for the budget.
bool ParallelPayloads::MayMakeNext() const {
  if (nextToMake_ >= files_.size() || nextToMake_ >= nextToTake_ + window_) return false;
  return bytesInFlight_ == 0 || bytesInFlight_ + sizes_[nextToMake_] <= byteBudget_;
}

std::unique_ptr<platform::MemoryStream> ParallelPayloads::Take(std::size_t index) {
  Result result;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return results_[index].ready; });
    result = std::move(results_[index]);
    bytesInFlight_ -= sizes_[index];
    nextToTake_ = index + 1;
  }
  changed_.notify_all();
  if (result.error) std::rethrow_exception(result.error);
  return std::move(result.payload);
}

}  // namespace package
