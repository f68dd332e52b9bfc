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

std::vector<std::int64_t> FileSizes(const std::vector<std::string>& files) {
  std::vector<std::int64_t> sizes;
  sizes.reserve(files.size());
  for (const std::string& path : files) sizes.push_back(SizeOrZero(path));
  return sizes;
}

}  // namespace

ParallelPayloads::ParallelPayloads(std::vector<std::string> files, unsigned jobs, std::size_t window,
                                   std::int64_t byteBudget)
    : files_(std::move(files)),
      results_(files_.size()),
      jobs_(files_.size(), jobs, window, FileSizes(files_), byteBudget,
            [this](std::size_t index, unsigned) { Make(index); }) {}

void ParallelPayloads::Make(std::size_t index) {
  Result result;
  try {
    result.payload = MakePayload(files_[index]);
  } catch (...) {
    result.error = std::current_exception();
  }
  results_[index] = std::move(result);
}

std::unique_ptr<platform::MemoryStream> ParallelPayloads::Take(std::size_t index) {
  jobs_.Take(index);
  Result result = std::move(results_[index]);
  if (result.error) std::rethrow_exception(result.error);
  return std::move(result.payload);
}

}  // namespace package
