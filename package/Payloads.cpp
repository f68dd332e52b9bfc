#include "package/Payloads.h"

#include "compression/SECompress.h"
#include "compression/lzh.h"
#include "package/Leafbook.h"
#include "package/Maker_U1.h"

platform::FileStream OpenSourceFile(const std::string& path, std::int64_t& size) {
  platform::FileStream file = platform::FileStream::OpenRead(path);
  size = file.Size();
  if (size > leafbook::kLargestLength) throw ELeafbookTooLarge::ForFile(path);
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
  if (!TSECompress().CompressStream(source, *payload)) throw ElzhException(kLzhAllocFailedMessage);
  return payload;
}

ParallelPayloads::ParallelPayloads(std::vector<std::string> files, unsigned jobs, std::size_t window)
    : files_(std::move(files)), window_(std::max<std::size_t>(window, 1)) {
  for (unsigned i = 0; i < std::max(jobs, 1u); ++i) workers_.emplace_back(&ParallelPayloads::Work, this);
}

ParallelPayloads::~ParallelPayloads() {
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
      changed_.wait(lock, [&] { return stopping_ || (nextToMake_ < files_.size() && nextToMake_ < nextToTake_ + window_); });
      if (stopping_) return;
      index = nextToMake_++;
    }
    Result result;
    try {
      result.payload = MakePayload(files_[index]);
    } catch (...) {
      result.error = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      ready_.emplace(index, std::move(result));
    }
    changed_.notify_all();
  }
}

std::unique_ptr<platform::MemoryStream> ParallelPayloads::Take(std::size_t index) {
  Result result;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return ready_.count(index) != 0; });
    auto found = ready_.find(index);
    result = std::move(found->second);
    ready_.erase(found);
    nextToTake_ = index + 1;
  }
  changed_.notify_all();
  if (result.error) std::rethrow_exception(result.error);
  return std::move(result.payload);
}
