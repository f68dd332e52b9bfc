// Codec benchmark: per data class and in total, encode and decode speed and size ratio of
// our codec, beside zlib's deflate at level 6 measured in the same run.
//
//   lzh_bench [bytes-per-class] [repetitions]     (defaults: 1000000 and 3)
//
// Each figure is the best of the repetitions, which damps the noise of a shared machine.

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "compression/lzh_U1.h"
#include "platform/memory_stream.h"
#include "tests/support/corpus.h"

namespace {

using Bytes = corpus::Bytes;
using Clock = std::chrono::steady_clock;

double BestSeconds(int repetitions, const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

struct Figures {
  double encodeSeconds = 0;
  double decodeSeconds = 0;
  std::size_t packedBytes = 0;
};

Figures MeasureLzh(const Bytes& input, int repetitions) {
  Figures figures;
  platform::MemoryStream payload;
  figures.encodeSeconds = BestSeconds(repetitions, [&] {
    TCustom_lzh lzh;
    lzh.InputData = input.data();
    lzh.InputSize = static_cast<std::int32_t>(input.size());
    lzh.OutputStream = &payload;
    if (!lzh.Compress()) std::abort();
  });
  figures.packedBytes = static_cast<std::size_t>(payload.Size());
  platform::MemoryStream output;
  figures.decodeSeconds = BestSeconds(repetitions, [&] {
    TCustom_lzh lzh;
    lzh.InputData = payload.Memory();
    lzh.InputSize = static_cast<std::int32_t>(payload.Size());
    lzh.OutputStream = &output;
    if (!lzh.Expand()) std::abort();
  });
  if (output.Size() != static_cast<std::int64_t>(input.size()) ||
      !std::equal(input.begin(), input.end(), output.Memory())) {
    std::fprintf(stderr, "round trip failed\n");
    std::exit(1);
  }
  return figures;
}

Figures MeasureZlib(const Bytes& input, int repetitions) {
  Figures figures;
  Bytes packed(compressBound(input.size()));
  uLongf packedSize = 0;
  figures.encodeSeconds = BestSeconds(repetitions, [&] {
    packedSize = packed.size();
    if (compress2(packed.data(), &packedSize, input.data(), input.size(), 6) != Z_OK) std::abort();
  });
  figures.packedBytes = packedSize;
  Bytes output(input.size());
  figures.decodeSeconds = BestSeconds(repetitions, [&] {
    uLongf outputSize = output.size();
    if (uncompress(output.data(), &outputSize, packed.data(), packedSize) != Z_OK) std::abort();
  });
  return figures;
}

void PrintRow(const std::string& name, std::size_t bytes, const Figures& lzh, const Figures& zlib) {
  const double mb = static_cast<double>(bytes) / 1e6;
  std::printf("%-12s %9zu | %8.2f %8.2f %6.3f | %8.2f %8.2f %6.3f\n", name.c_str(), bytes, mb / lzh.encodeSeconds,
              mb / lzh.decodeSeconds, static_cast<double>(lzh.packedBytes) / static_cast<double>(bytes),
              mb / zlib.encodeSeconds, mb / zlib.decodeSeconds,
              static_cast<double>(zlib.packedBytes) / static_cast<double>(bytes));
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t scale = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  const int repetitions = argc > 2 ? std::atoi(argv[2]) : 3;

  std::printf("%-12s %9s | %26s | %26s\n", "", "", "LZH", "zlib level 6");
  std::printf("%-12s %9s | %8s %8s %6s | %8s %8s %6s\n", "class", "bytes", "enc MB/s", "dec MB/s", "ratio", "enc MB/s",
              "dec MB/s", "ratio");
  Figures lzhTotal, zlibTotal;
  std::size_t totalBytes = 0;
  for (const auto& sample : corpus::MixedCorpus(scale)) {
    const Figures lzh = MeasureLzh(sample.data, repetitions);
    const Figures zlib = MeasureZlib(sample.data, repetitions);
    PrintRow(sample.name, sample.data.size(), lzh, zlib);
    totalBytes += sample.data.size();
    for (auto [total, part] : {std::pair{&lzhTotal, &lzh}, std::pair{&zlibTotal, &zlib}}) {
      total->encodeSeconds += part->encodeSeconds;
      total->decodeSeconds += part->decodeSeconds;
      total->packedBytes += part->packedBytes;
    }
  }
  PrintRow("total", totalBytes, lzhTotal, zlibTotal);
  return 0;
}
