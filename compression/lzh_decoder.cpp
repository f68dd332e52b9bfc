#include "compression/lzh_decoder.h"

namespace compression {

using namespace lzh;

namespace {

// The decoder's tables, indexed by the next 8 bits of the stream: the value whose code those
// bits begin with, and that code's length.
struct PositionDecodeTables {
  std::array<std::uint8_t, 256> value{};
  std::array<std::uint8_t, 256> length{};
};
constexpr PositionDecodeTables MakePositionDecodeTables() {
  PositionDecodeTables tables;
  for (int value = 0; value < 64; ++value) {
    const int span = 1 << (8 - kPositionLength[value]);
    for (int k = 0; k < span; ++k) {
      tables.value[kPositionCode[value] + k] = static_cast<std::uint8_t>(value);
      tables.length[kPositionCode[value] + k] = kPositionLength[value];
    }
  }
  return tables;
}
constexpr auto kPositionDecode = MakePositionDecodeTables();

// Compiled once for inputs that may be read ahead and once for those that may not.
template <bool kMayReadAhead>
class Decoder {
 public:
  Decoder(LzhDecoderTables& tables, LzhInput& input, LzhOutput& output)
      : input_(input), output_(output), coder_(tables.code), ring_(tables.ring) {}

  LzhDecodeResult Run(std::int32_t length, std::int64_t bitLimit);

 private:
  // Keeps more than 8 bits buffered. When the input must not be read ahead it fetches one byte
  // at a time, so it reads at most one byte beyond the last one holding used bits.
  void Refill() {
    if constexpr (kMayReadAhead) {
      while (inCount_ <= 56) Fetch();  // whole bytes while they fit the 64-bit word
    } else {
      while (inCount_ <= 8) Fetch();
    }
  }
  // Past the end of the stream come zero bits.
  void Fetch() {
    std::uint8_t byte = 0;
    if (!input_.Next(byte)) byte = 0;
    inBits_ |= static_cast<std::uint64_t>(byte) << (56 - inCount_);
    inCount_ += 8;
  }
  int ReadBit() {
    if (inCount_ <= 8) Refill();
    const int bit = static_cast<int>(inBits_ >> 63);
    inBits_ <<= 1;
    --inCount_;
    ++bitsRead_;
    return bit;
  }
  int ReadByte() {
    if (inCount_ <= 8) Refill();
    const int byte = static_cast<int>(inBits_ >> 56);
    inBits_ <<= 8;
    inCount_ -= 8;
    bitsRead_ += 8;
    return byte;
  }

  int ReadSymbol() {
    int x = coder_.Child(kTreeRoot);
    // The positions passed on the way down are the ones the count climbs through.
    AdaptiveCoder::Path path;
    int depth = 0;
    if constexpr (kMayReadAhead) {
      // No code is longer than 22 bits (see the encoder's EmitSymbol), so with 24 bits in hand
      // the walk needs no refill on the way.
      if (inCount_ < 24) Refill();
      std::uint64_t bits = inBits_;
      while (x < kTreeNodes) {
        const int position = x + static_cast<int>(bits >> 63);
        AdaptiveCoder::Record(path, depth, position);
        x = coder_.Child(position);
        bits <<= 1;
      }
      inBits_ = bits;
      inCount_ -= depth;
      bitsRead_ += depth;
    } else {
      while (x < kTreeNodes) {
        const int position = x + ReadBit();
        AdaptiveCoder::Record(path, depth, position);
        x = coder_.Child(position);
      }
    }
    const int symbol = x - kTreeNodes;
    coder_.UpdateAlong(symbol, path, depth);
    return symbol;
  }

  int ReadPosition() {
    int bits = ReadByte();
    const int upper = kPositionDecode.value[bits];
    const int length = kPositionDecode.length[bits];
    // 8 bits are in hand; the code and the 6 low bits take length + 6.
    for (int k = 0; k < length - 2; ++k) bits = (bits << 1) + ReadBit();
    return (upper << 6) | (bits & 0x3F);
  }

  // Output goes through a local copy of the room's pointers, which byte stores cannot alias.
  struct Room {
    std::uint8_t* next;
    std::uint8_t* end;
  };
  void Emit(std::uint8_t byte, int& r, Room& room) {
    *room.next++ = byte;
    if (room.next == room.end) {
      output_.next = room.next;
      output_.Flush();
      room = {output_.next, output_.end};
    }
    ring_[r] = byte;
    r = (r + 1) & kRingMask;
  }

  LzhInput& input_;
  LzhOutput& output_;
  AdaptiveCoder coder_;
  std::uint8_t* ring_;

  std::uint64_t inBits_ = 0;  // unread bits at the top
  int inCount_ = 0;
  std::int64_t bitsRead_ = 0;
};

template <bool kMayReadAhead>
LzhDecodeResult Decoder<kMayReadAhead>::Run(std::int32_t length, std::int64_t bitLimit) {
  std::memset(&ring_[0], ' ', kLookaheadStart);
  std::memset(&ring_[kLookaheadStart], 0, kRingSize - kLookaheadStart);

  int r = kLookaheadStart;
  Room room{output_.next, output_.end};
  // 64 bits: a match may carry the count up to 59 beyond a length near the 32-bit limit.
  std::int64_t count = 0;
  while (count < length && bitsRead_ <= bitLimit) {
    const int symbol = ReadSymbol();
    if (symbol < 256) {
      Emit(static_cast<std::uint8_t>(symbol), r, room);
      ++count;
    } else {
      const int from = (r - ReadPosition() - 1) & kRingMask;
      const int matchLength = symbol - (255 - kMatchThreshold);
      // Byte by byte, so a distance shorter than the length repeats what was just written.
      for (int k = 0; k < matchLength; ++k) Emit(ring_[(from + k) & kRingMask], r, room);
      count += matchLength;
    }
  }
  output_.next = room.next;
  output_.Flush();
  return {count, bitsRead_};
}

}  // namespace

LzhDecodeResult LzhDecodeRun(LzhDecoderTables& tables, LzhInput& input, LzhOutput& output, std::int32_t length,
                             std::int64_t bitLimit) {
  if (input.mayReadAhead) return Decoder<true>(tables, input, output).Run(length, bitLimit);
  return Decoder<false>(tables, input, output).Run(length, bitLimit);
}

}  // namespace compression
