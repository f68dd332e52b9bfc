#pragma once
// How the codec's runs take in and give out bytes: a block of memory at a time, refilled or
// emptied by a callback when it is used up. The fast path is a pointer compare; the callbacks
// adapt it to a caller's ReadProc and WriteProc, a memory stream, or a file.

#include <cstdint>

namespace compression {

// Input bytes: the block [next, end). When it is used up the run calls `refill`, which points
// next and end at the following bytes and returns true, or returns false at the end of the
// input (and keeps returning false).
struct LzhInput {
  const std::uint8_t* next = nullptr;
  const std::uint8_t* end = nullptr;
  bool (*refill)(void* owner, LzhInput& input) = nullptr;
  void* owner = nullptr;
  // True when fetching bytes before they are needed is harmless (a block in memory, a file);
  // false when every byte fetched must be one the run needs (a caller's ReadProc, which sees
  // each request): the decoder then fetches at most one byte beyond the last bit it uses.
  bool mayReadAhead = true;

  bool Next(std::uint8_t& byte) {
    if (next == end && !refill(owner, *this)) return false;
    byte = *next++;
    return true;
  }
};

// Room for output bytes: [next, end). When it is full, and once at the end of a run, the run
// calls `flush`, which writes out what the room holds and makes room again. A flush that makes
// no room is allowed only where no more bytes can come.
struct LzhOutput {
  std::uint8_t* next = nullptr;
  std::uint8_t* end = nullptr;
  void (*flush)(void* owner, LzhOutput& output) = nullptr;
  void* owner = nullptr;

  void Put(std::uint8_t byte) {
    *next++ = byte;
    if (next == end) flush(owner, *this);
  }
  void Flush() { flush(owner, *this); }
};

}  // namespace compression
