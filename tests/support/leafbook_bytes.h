#pragma once
// Leafbooks written byte by byte for the tests, fuzzers and benchmarks: any header text, any
// entry path, real compressed payloads, and a source that serves them.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "package/leafbook_format.h"
#include "package/leafbook_layout.h"
#include "tests/support/bytes.h"

struct BookSpec {
  std::map<package::HeaderText, std::string> texts;
  std::string about;
  std::vector<std::pair<std::string, Bytes>> files;  // entry Path, file contents
  Bytes stub = {'M', 'Z'};
};

// The bytes of a Leafbook: the stub, the header, one compressed entry per file, the trailer.
Bytes ComposeLeafbook(const BookSpec& spec);

// The same for text files: the stub "MZ", the header texts `texts` (the rest empty), no About
// text, and one entry per (path, contents) pair.
Bytes CraftLeafbook(const std::vector<std::pair<std::string, std::string>>& entries,
                    const std::map<package::HeaderText, std::string>& texts = {});

// Where the payload of entry `index` lies in a composed Leafbook.
struct PayloadPlace {
  std::size_t offset;
  std::size_t length;
};
PayloadPlace PayloadOf(const Bytes& book, std::size_t index);

// A Leafbook's bytes, served from memory; it can be told to fail every read.
class MemoryBytes : public package::IByteSource {
 public:
  explicit MemoryBytes(Bytes bytes) : bytes_(std::move(bytes)) {}
  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  bool ReadAt(std::int64_t offset, void* buffer, std::int64_t count) override;
  bool failReads = false;

 private:
  Bytes bytes_;
};
