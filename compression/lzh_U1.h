#pragma once
// TCustom_lzh runs the codec over one block of bytes in memory and collects the result in a
// memory stream. Its payload is the bit stream followed by the uncompressed length:
//
//   offset 0   B bytes  BitStream           what LzhEncode writes for the whole block (B >= 1)
//   offset B   4 bytes  UncompressedLength  32-bit signed, little-endian
//
// No signature, no checksum; B is not stored. A reader takes the length from the last four
// bytes and decodes from the first.

#include <cstdint>

#include "platform/memory_stream.h"

namespace compression {

class TCustom_lzh {
 public:
  // Told after every read how many input bytes are left, with ProgressData.
  using TProgressProc = void (*)(std::int32_t remaining, void* data);

  TProgressProc ProgressProc = nullptr;
  void* ProgressData = nullptr;
  std::int32_t Remaining = 0;                      // InputSize - ReadPos after the latest read
  std::int32_t ReadPos = 0;                        // offset in InputData of the next byte to read
  const std::uint8_t* InputData = nullptr;         // not owned
  platform::MemoryStream* OutputStream = nullptr;  // not owned
  std::int32_t InputSize = 0;

  TCustom_lzh() = default;
  TCustom_lzh(const TCustom_lzh&) = delete;
  TCustom_lzh& operator=(const TCustom_lzh&) = delete;

  // Compresses InputSize bytes at InputData into OutputStream as a payload. False when there
  // is no output stream or the codec cannot get its tables; every other error
  // (the output failing to grow, say) passes to the caller.
  bool Compress();
  // Expands the payload of InputSize bytes at InputData into OutputStream. False, with an
  // empty output, when there is no output stream, the payload has 4 bytes or fewer, or the
  // codec cannot get its tables. A damaged payload is not detected here.
  bool Expand();

  // Without a ProgressProc both run over the block directly rather than through the
  // callbacks below; the payload, ReadPos and Remaining come out the same.

  // The codec's callbacks: serve the input block one request at a time (0 at its end, and on
  // every later call), and append to OutputStream.
  std::uint16_t ReadInput(void* buffer, std::uint16_t count);
  std::uint16_t WriteOutput(const void* buffer, std::uint16_t count);
};

}  // namespace compression
