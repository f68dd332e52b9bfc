#pragma once
// The LZH codec: LZSS over a 4096-byte ring with a 60-byte lookahead, literals and match
// lengths coded with one adaptive Huffman code of 314 symbols, match positions with a fixed
// prefix code for their upper 6 bits followed by the lower 6 bits verbatim.
//
// The bit stream has no header, no length and no end marker; the number of bytes it stands
// for travels beside it. A separate viewer decodes these streams, so the encoder's output is
// fixed to the bit: change nothing here without the known-vector tests.
//
// The codec never sees a file: it pulls input bytes through a ReadProc and pushes output
// bytes through a WriteProc, one byte per call, or works on a block in memory directly.
// Every run keeps its own tables, so runs on different threads do not disturb each other.

#include <cstdint>
#include <memory>

#include "compression/lzh_decoder.h"
#include "platform/errors.h"

namespace platform {
class MemoryStream;
}

namespace compression {

// A callback bound to its owner object. Read: copy up to `count` bytes into `buffer` and
// report how many were copied; at the end of the input report 0, and keep reporting 0.
// Write: append `count` bytes from `buffer`; the codec ignores the reported count.
struct TLzhReadProc {
  std::uint16_t (*proc)(void* owner, void* buffer, std::uint16_t count);
  void* owner;
  std::uint16_t operator()(void* buffer, std::uint16_t count) const { return proc(owner, buffer, count); }
};

struct TLzhWriteProc {
  std::uint16_t (*proc)(void* owner, const void* buffer, std::uint16_t count);
  void* owner;
  std::uint16_t operator()(const void* buffer, std::uint16_t count) const { return proc(owner, buffer, count); }
};

// Binds a member function `std::uint16_t T::Method(void*, std::uint16_t)` of `owner`.
template <auto Method, class T>
TLzhReadProc BindReadProc(T& owner) {
  return {[](void* self, void* buffer, std::uint16_t count) { return (static_cast<T*>(self)->*Method)(buffer, count); },
          &owner};
}

// Binds a member function `std::uint16_t T::Method(const void*, std::uint16_t)` of `owner`.
template <auto Method, class T>
TLzhWriteProc BindWriteProc(T& owner) {
  return {[](void* self, const void* buffer, std::uint16_t count) {
            return (static_cast<T*>(self)->*Method)(buffer, count);
          },
          &owner};
}

// Raised when a run cannot obtain its tables. Releasing them cannot fail: they go back to the
// free store.
class ElzhException : public platform::Exception {
 public:
  using platform::Exception::Exception;
};

inline constexpr const char* kLzhAllocFailedMessage = "LZH : Cannot get memory for dictionary tables";

// Tables for one decoder run (compression/lzh_decoder.h), from the free store. Raises
// ElzhException when they cannot be had.
std::unique_ptr<LzhDecoderTables> ObtainDecoderTables();

// Reads the whole input through `read`, writes the whole bit stream (its last byte filled up
// with 0 bits) through `write`, and returns the number of input bytes read.
// Raises ElzhException when the tables cannot be obtained (before anything is read);
// an error raised by a callback passes through unchanged.
std::int32_t LzhEncode(TLzhReadProc read, TLzhWriteProc write);

// Reads a bit stream through `read` and writes decoded bytes through `write` until at least
// `length` bytes are written: exactly `length` for a stream that LzhEncode made from that many
// bytes; a match that crosses the end is finished, so a damaged stream may give up to 59 more.
// Never fails on bad data: past the end of its input it reads zero bits. A length of 0 or
// less writes nothing and reads nothing. Raises as LzhEncode does.
void LzhDecode(std::int32_t length, TLzhReadProc read, TLzhWriteProc write);

// The same two runs over a block in memory, without a callback per byte: the streams are
// identical to those of LzhEncode and LzhDecode. Output is appended to `output` at its
// position; its errors (it cannot grow) pass through.
// LzhEncodeBlock returns the number of input bytes read (`size`, or 0 for a negative size).
// LzhDecodeBlock returns how many input bytes a ReadProc serving the block would have been
// asked for, which is at most one beyond the last byte holding used bits, and at most `size`.
std::int32_t LzhEncodeBlock(const std::uint8_t* input, std::int32_t size, platform::MemoryStream& output);
std::int32_t LzhDecodeBlock(std::int32_t length, const std::uint8_t* input, std::int32_t size,
                            platform::MemoryStream& output);

}  // namespace compression
