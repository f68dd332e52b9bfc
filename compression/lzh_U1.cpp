/*
 * Packs a block in memory into a bit stream with its uncompressed length behind it, and unpacks
 * such a payload again. With a progress callback set, the codec pulls and pushes bytes through
 * ReadInput and WriteOutput; otherwise it runs over the block directly and the read counters are
 * set once it returns. Both directions first reset those counters and clear the output.
 */
#include "compression/lzh_U1.h"

#include <cstring>

#include "compression/lzh.h"

namespace compression {

namespace {
constexpr int kLengthFieldSize = 4;
}

bool TCustom_lzh::Compress() {
  if (OutputStream == nullptr) return false;
  OutputStream->Clear();
  ReadPos = 0;
  Remaining = 0;
  std::int32_t count;
  try {
    if (ProgressProc != nullptr) {
      count = LzhEncode(BindReadProc<&TCustom_lzh::ReadInput>(*this), BindWriteProc<&TCustom_lzh::WriteOutput>(*this));
    } else {
      // Nobody watches the reads: run over the block directly, as if it had all been read.
      count = LzhEncodeBlock(InputData, InputSize, *OutputStream);
      ReadPos = count;
      Remaining = InputSize - ReadPos;
    }
  } catch (const ElzhException&) {
    // The tables are obtained before anything is read, so the output is still empty here.
    return false;
  }
  // Unsigned, so the shifts just peel off bytes: a count of 1000 (0x3E8) is stored as E8 03 00 00.
  const auto length = static_cast<std::uint32_t>(count);
  const std::uint8_t field[kLengthFieldSize] = {
      static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
      static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
  OutputStream->SetPosition(OutputStream->Size());
  OutputStream->Write(field, kLengthFieldSize);
  return true;
}

bool TCustom_lzh::Expand() {
  if (OutputStream == nullptr) return false;
  OutputStream->Clear();
  ReadPos = 0;
  Remaining = 0;
  // A payload needs at least one stream byte before the length; this also keeps `field` inside the
  // block.
  if (InputSize <= kLengthFieldSize) return false;
  const std::uint8_t* field = InputData + InputSize - kLengthFieldSize;
  // Each byte is widened before its shift, as a top byte of 0x80 or more would overflow int. A
  // length that comes out negative decodes to nothing and still returns true.
  const auto length = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(field[0]) | static_cast<std::uint32_t>(field[1]) << 8 |
      static_cast<std::uint32_t>(field[2]) << 16 | static_cast<std::uint32_t>(field[3]) << 24);
  // The reader is served the whole block, the length bytes included: the bit reader may fetch
  // the first of them and never uses its bits for a well-formed payload.
  try {
    if (ProgressProc != nullptr) {
      LzhDecode(length, BindReadProc<&TCustom_lzh::ReadInput>(*this), BindWriteProc<&TCustom_lzh::WriteOutput>(*this));
    } else {
      ReadPos = LzhDecodeBlock(length, InputData, InputSize, *OutputStream);
      Remaining = InputSize - ReadPos;
    }
  } catch (const ElzhException&) {
    return false;
  }
  return true;
}

std::uint16_t TCustom_lzh::ReadInput(void* buffer, std::uint16_t count) {
  std::int32_t moved = count;
  if (InputSize - ReadPos < moved) moved = InputSize - ReadPos;
  // A negative InputSize would otherwise move ReadPos backwards.
  if (moved < 0) moved = 0;
  if (moved > 0) std::memcpy(buffer, InputData + ReadPos, static_cast<std::size_t>(moved));
  ReadPos += moved;
  Remaining = InputSize - ReadPos;
  // Also called for a read at the end of the input, which reports 0 bytes left.
  if (ProgressProc != nullptr) ProgressProc(Remaining, ProgressData);
  return static_cast<std::uint16_t>(moved);
}

std::uint16_t TCustom_lzh::WriteOutput(const void* buffer, std::uint16_t count) {
  OutputStream->Write(buffer, count);
  return count;
}

}  // namespace compression
