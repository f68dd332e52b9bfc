#pragma once
// Reproducible sample data: the same seed always gives the same bytes, on every platform.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/bytes.h"

namespace corpus {

// A small deterministic generator (splitmix64).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // A value in [0, bound).
  std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>(Next() % bound); }

 private:
  std::uint64_t state_;
};

Bytes HtmlText(std::size_t size, std::uint64_t seed = 1);        // pages of tags and prose
Bytes Bitmap24(int width, int height, std::uint64_t seed = 2);   // a BMP file: gradient and noise
Bytes ExecutableLike(std::size_t size, std::uint64_t seed = 3);  // code-like records, tables, strings
Bytes RandomBytes(std::size_t size, std::uint64_t seed = 4);     // incompressible
Bytes Run(std::size_t size, std::uint8_t value = 'a');           // one byte value repeated

struct Sample {
  std::string name;
  Bytes data;
};

// The benchmark's classes, about `scale` bytes each.
std::vector<Sample> MixedCorpus(std::size_t scale);

}  // namespace corpus
