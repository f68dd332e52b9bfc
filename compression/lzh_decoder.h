#pragma once
// The LZH decoder on its own: no exceptions, no allocation and no platform streams, so that a
// program that only reads (the viewer stub) can build it alone. lzh.h's LzhDecode and
// LzhDecodeBlock run on it too.
//
// The caller owns the tables and says where the stream comes from and where the bytes go
// (compression/lzh_io.h). Past the end of its input the decoder reads zero bits.

#include <climits>
#include <cstdint>

#include "compression/lzh_code.h"
#include "compression/lzh_io.h"

namespace compression {

// The working tables of one decoder run (about 9 KB).
struct LzhDecoderTables {
  lzh::CodeTables code;
  std::uint8_t ring[lzh::kRingSize];
};

struct LzhDecodeResult {
  // Bytes produced: at least `length`, up to 59 more when the last match crosses it (only a
  // damaged stream does that), or fewer when the bit limit stopped the run.
  std::int64_t produced = 0;
  std::int64_t bitsUsed = 0;  // bits that the decoded symbols took
};

// No limit on the bits a run may use.
inline constexpr std::int64_t kNoBitLimit = INT64_MAX;

// The longest a match runs past the length asked for.
inline constexpr std::int32_t kLzhMostOverrun = lzh::kLookahead - 1;

// Decodes symbols until at least `length` bytes are produced, or until the symbols have used
// more than `bitLimit` bits (the run ends after the symbol that passed it), then flushes the
// output. A length of 0 or less reads and writes nothing. Never fails on bad data.
LzhDecodeResult LzhDecodeRun(LzhDecoderTables& tables, LzhInput& input, LzhOutput& output, std::int32_t length,
                             std::int64_t bitLimit);

// How many bytes a ReadProc serving the stream one byte at a time is asked for by a run whose
// symbols took `bitsUsed` bits (never negative): the bytes holding them plus the one after
// (none for no bits). A shift, not a 64-bit division, which 32-bit code calls a routine for.
inline std::int64_t LzhBytesFetched(std::int64_t bitsUsed) { return bitsUsed == 0 ? 0 : ((bitsUsed + 7) >> 3) + 1; }

}  // namespace compression
