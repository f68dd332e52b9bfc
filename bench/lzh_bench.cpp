// Codec benchmark: per data class and in total, encode and decode speed and size ratio of
// our codec, beside the readable reference implementation (through one callback per byte, as
// the codec was first written) and zlib's deflate at level 6, all measured in the same run.
//
//   lzh_bench [bytes-per-class] [repetitions]     (defaults: 1000000 and 3)
//
// Each figure is the best of the repetitions, which damps the noise of a shared machine.

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "compression/lzh_U1.h"
#include "platform/memory_stream.h"
#include "tests/support/corpus.h"
#include "tests/support/lzh_reference.h"

using namespace compression;

namespace {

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

// The reference codec over a memory block, one callback per byte.
struct ReferenceRun {
  const std::uint8_t* input;
  std::int32_t size;
  std::int32_t position = 0;
  platform::MemoryStream* output;

  std::uint16_t Read(void* buffer, std::uint16_t count) {
    const std::int32_t moved = std::min<std::int32_t>(count, size - position);
    std::memcpy(buffer, input + position, static_cast<std::size_t>(moved));
    position += moved;
    return static_cast<std::uint16_t>(moved);
  }
  std::uint16_t Write(const void* buffer, std::uint16_t count) {
    output->Write(buffer, count);
    return count;
  }
};

Figures MeasureReference(const Bytes& input, int repetitions) {
  Figures figures;
  platform::MemoryStream stream;
  figures.encodeSeconds = BestSeconds(repetitions, [&] {
    stream.Clear();
    ReferenceRun run{input.data(), static_cast<std::int32_t>(input.size()), 0, &stream};
    reference::LzhEncode(BindReadProc<&ReferenceRun::Read>(run), BindWriteProc<&ReferenceRun::Write>(run));
  });
  figures.packedBytes = static_cast<std::size_t>(stream.Size()) + 4;
  platform::MemoryStream output;
  figures.decodeSeconds = BestSeconds(repetitions, [&] {
    output.Clear();
    ReferenceRun run{stream.Memory(), static_cast<std::int32_t>(stream.Size()), 0, &output};
    reference::LzhDecode(static_cast<std::int32_t>(input.size()), BindReadProc<&ReferenceRun::Read>(run),
                         BindWriteProc<&ReferenceRun::Write>(run));
  });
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

struct Row {
  Figures reference, lzh, zlib;
};

void PrintRow(const std::string& name, std::size_t bytes, const Row& row) {
  const double mb = static_cast<double>(bytes) / 1e6;
  const auto ratio = [&](const Figures& f) { return static_cast<double>(f.packedBytes) / static_cast<double>(bytes); };
  std::printf("%-11s %9zu | %7.2f %7.2f | %7.2f %7.2f %6.3f | %7.2f %7.2f %6.3f | %6.2fx %6.2fx %6.2fx\n", name.c_str(),
              bytes, mb / row.reference.encodeSeconds, mb / row.reference.decodeSeconds, mb / row.lzh.encodeSeconds,
              mb / row.lzh.decodeSeconds, ratio(row.lzh), mb / row.zlib.encodeSeconds, mb / row.zlib.decodeSeconds,
              ratio(row.zlib), row.reference.encodeSeconds / row.lzh.encodeSeconds,
              row.reference.decodeSeconds / row.lzh.decodeSeconds, row.zlib.encodeSeconds / row.lzh.encodeSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t scale = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  const int repetitions = argc > 2 ? std::atoi(argv[2]) : 3;

  std::printf(
      "Speeds in MB/s of input; ratio = compressed / original. Last columns: our encoder and decoder\n"
      "against the reference, and our encoder against zlib (above 1 = we are faster).\n\n");
  std::printf("%-11s %9s | %15s | %22s | %22s | %22s\n", "", "", "reference", "LZH", "zlib level 6", "speed-up");
  std::printf("%-11s %9s | %7s %7s | %7s %7s %6s | %7s %7s %6s | %7s %7s %7s\n", "class", "bytes", "enc", "dec", "enc",
              "dec", "ratio", "enc", "dec", "ratio", "enc/ref", "dec/ref", "enc/zl");
  Row total;
  std::size_t totalBytes = 0;
  for (const auto& sample : corpus::MixedCorpus(scale)) {
    const Row row{MeasureReference(sample.data, repetitions), MeasureLzh(sample.data, repetitions),
                  MeasureZlib(sample.data, repetitions)};
    PrintRow(sample.name, sample.data.size(), row);
    totalBytes += sample.data.size();
    for (auto [sum, part] : {std::pair{&total.reference, &row.reference}, std::pair{&total.lzh, &row.lzh},
                             std::pair{&total.zlib, &row.zlib}}) {
      sum->encodeSeconds += part->encodeSeconds;
      sum->decodeSeconds += part->decodeSeconds;
      sum->packedBytes += part->packedBytes;
    }
  }
  PrintRow("total", totalBytes, total);
  return 0;
}
