#pragma once
// The payload of each file that a Leafbook packs: the file loaded whole into memory and
// compressed (see compression/lzh_U1.h for the payload's bytes).

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_stream.h"
#include "platform/memory_stream.h"
#include "platform/ordered_jobs.h"

namespace package {

// Opens a file that a Leafbook takes in (the stub, a packed file) and sets `size`; raises
// "Cannot open file %s", and ELeafbookTooLarge for a file of 2 GB or more, which 32-bit
// lengths cannot describe.
platform::FileStream OpenSourceFile(const std::string& path, std::int64_t& size);

// Loads the file at `path` and compresses it into a new payload. Raises "Cannot open file %s",
// "Stream read error", ELeafbookTooLarge for a file of 2 GB or more (before loading it),
// "Out of memory while expanding memory stream", and ElzhException when the codec cannot get
// its tables.
std::unique_ptr<platform::MemoryStream> MakePayload(const std::string& path);

// Makes the payloads of a list of files on several threads, a few files ahead of the one
// being written, and hands them out in list order. Each file's payload is exactly what
// MakePayload gives; an error of a file is raised when that file's payload is taken, so the
// files before it are written as in a build on one thread. At most `window` files, of at most
// `byteBudget` bytes together, are loaded or waiting at a time (the file due next is always
// let through, however large). The destructor stops the workers, also when payloads were not
// taken.
class ParallelPayloads {
 public:
  ParallelPayloads(std::vector<std::string> files, unsigned jobs, std::size_t window, std::int64_t byteBudget);

  // The payload of file `index`; call with 0, 1, 2, ... in order. Waits until it is ready.
  std::unique_ptr<platform::MemoryStream> Take(std::size_t index);

 private:
  // One per file, made before any worker starts, so that a worker hands its result over
  // without allocating (an exception escaping a thread would end the program).
  struct Result {
    std::unique_ptr<platform::MemoryStream> payload;
    std::exception_ptr error;
  };

  void Make(std::size_t index);

  const std::vector<std::string> files_;
  std::vector<Result> results_;
  platform::OrderedJobs jobs_;  // last: its threads use the members above
};

}  // namespace package
