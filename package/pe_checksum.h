#pragma once
// The checksum of a PE file (the optional header's CheckSum), which signing tools check and,
// by "PE Format", the loader for drivers and DLLs loaded at boot or into critical processes.
// "PE Format" leaves the algorithm to IMAGEHLP.DLL (CheckSumMappedFile); the one used here, the
// file's 16-bit little-endian words added with the carries folded back in, then the file's
// length, is the one that Python's pefile (generate_checksum) and osslsigncode compute, which
// the tests check against. The CheckSum field itself counts as zero: the writer sums the file
// with that field zeroed and stores the result there.

#include <cstdint>

namespace package {

class PeChecksum {
 public:
  // Adds the next `count` bytes of the file, which may start at an odd offset.
  void Add(const std::uint8_t* bytes, std::int64_t count);
  // The checksum of the bytes added so far, as a file of that many bytes.
  std::uint32_t Value() const;

 private:
  std::uint64_t sum_ = 0;
  std::int64_t length_ = 0;
};

}  // namespace package
