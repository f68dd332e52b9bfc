#include "tests/support/lzh_reference.h"

#include <array>
#include <cstring>
#include <memory>
#include <new>

using namespace compression;

namespace {

// Ring and match parameters.
constexpr int kRingSize = 4096;                             // bytes in the sliding window ring
constexpr int kRingMask = kRingSize - 1;                    // positions are taken modulo 4096
constexpr int kLookahead = 60;                              // lookahead bytes, and the longest match
constexpr int kMatchThreshold = 2;                          // matches of this length or shorter are not used
constexpr int kLookaheadStart = kRingSize - kLookahead;     // 4036: first lookahead slot
constexpr int kNil = kRingSize;                             // "no node" in the match tree
constexpr int kMirrorSlots = kLookahead - 1;                // 59 slots after the ring mirror slots 0..58
constexpr int kRingBufferSlots = kRingSize + kMirrorSlots;  // 4155
constexpr int kRootBase = kRingSize + 1;                    // 4097 + b is the match-tree root of first byte b
constexpr int kMatchRightSlots = kRootBase + 256;           // 4353

// Adaptive Huffman code parameters.
constexpr int kSymbols = 256 + kLookahead - kMatchThreshold;  // 314: 256 literals, 58 match lengths
constexpr int kTreeNodes = 2 * kSymbols - 1;                  // 627; also the offset marking a leaf
constexpr int kTreeRoot = kTreeNodes - 1;                     // 626
constexpr std::uint16_t kRebuildFrequency = 0x8000;           // root count that triggers a rebuild
constexpr std::uint16_t kFrequencyStop = 0xFFFF;              // sentinel above the highest node

// The encoder's content of ring slots 4036..4154 before input reaches them. Any fixed value
// decodes correctly; it decides the literal written for an empty input (0 gives the stream
// C6 00) and, for inputs under 119 bytes, which of several equal matches is taken. It is 0, as
// in the codec the viewer was built against, so that our streams equal its streams.
constexpr std::uint8_t kUnwrittenSlotFill = 0;

// Code length of each value of a position's upper 6 bits: 1 value of 3 bits, 3 of 4, 8 of 5,
// 12 of 6, 24 of 7 and 16 of 8. The codes are canonical (each is the previous plus one,
// extended with 0 bits where the length grows).
constexpr std::array<std::uint8_t, 64> MakePositionLengths() {
  std::array<std::uint8_t, 64> lengths{};
  constexpr int kCounts[] = {1, 3, 8, 12, 24, 16};
  int value = 0;
  for (int group = 0; group < 6; ++group)
    for (int k = 0; k < kCounts[group]; ++k) lengths[value++] = static_cast<std::uint8_t>(3 + group);
  return lengths;
}
constexpr auto kPositionLength = MakePositionLengths();

// Each code left-aligned in a byte (value 0: 0x00, value 1: 0x20, value 63: 0xFF).
constexpr std::array<std::uint8_t, 64> MakePositionCodes() {
  std::array<std::uint8_t, 64> codes{};
  unsigned code = 0;
  for (int value = 0; value < 64; ++value) {
    if (value > 0) code = (code + 1) << (kPositionLength[value] - kPositionLength[value - 1]);
    codes[value] = static_cast<std::uint8_t>(code << (8 - kPositionLength[value]));
  }
  return codes;
}
constexpr auto kPositionCode = MakePositionCodes();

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

// One run of the codec: its seven tables and its state. The tables are obtained separately
// and in this order, released in the reverse order by the destructor on every way out.
class LzhRun {
 public:
  LzhRun(TLzhReadProc read, TLzhWriteProc write) : read_(read), write_(write) { AllocTables(); }

  std::int32_t Encode();
  void Decode(std::int32_t length);

 private:
  template <class T>
  static std::unique_ptr<T[]> Obtain(std::size_t count) {
    std::unique_ptr<T[]> table(new (std::nothrow) T[count]);
    if (!table) throw ElzhException(kLzhAllocFailedMessage);
    return table;
  }

  void AllocTables() {
    matchLeft_ = Obtain<std::int16_t>(kRingSize + 1);
    matchParent_ = Obtain<std::int16_t>(kRingSize + 1);
    matchRight_ = Obtain<std::int16_t>(kMatchRightSlots);
    ringBuffer_ = Obtain<std::uint8_t>(kRingBufferSlots);
    nodeFreq_ = Obtain<std::uint16_t>(kTreeNodes + 1);
    nodeParent_ = Obtain<std::int16_t>(kTreeNodes + kSymbols);
    nodeChild_ = Obtain<std::int16_t>(kTreeNodes);
  }

  // Byte I/O through the callbacks.
  bool ReadInputByte(std::uint8_t& byte) { return read_(&byte, 1) != 0; }
  void WriteOutputByte(std::uint8_t byte) { write_(&byte, 1); }

  // Bit writer and reader.
  void PutBits(int count, std::uint16_t word);
  void FlushBits();
  void Refill();
  int ReadBit();
  int ReadByte();

  // Adaptive Huffman code.
  void InitCoder();
  void EmitSymbol(int symbol);
  int ReadSymbol();
  void UpdateCoder(int symbol);
  void RebuildCoder();

  // Position code.
  void EmitPosition(int value);
  int ReadPosition();

  // Match tree.
  void InitMatchTree();
  void InsertPosition(int r);
  void RemovePosition(int p);

  TLzhReadProc read_;
  TLzhWriteProc write_;

  std::unique_ptr<std::int16_t[]> matchLeft_;    // 0..4096: left link of a ring position
  std::unique_ptr<std::int16_t[]> matchParent_;  // 0..4096: parent, nil when not in the tree; 4096 absorbs
  std::unique_ptr<std::int16_t[]> matchRight_;   // 0..4352: right link; 4097 + b are the roots
  std::unique_ptr<std::uint8_t[]> ringBuffer_;   // 0..4095 ring, 4096..4154 mirror slots 0..58
  std::unique_ptr<std::uint16_t[]> nodeFreq_;    // 0..626 node frequencies, 627 the stop value
  std::unique_ptr<std::int16_t[]> nodeParent_;   // 0..626 parent position, 627 + s leaf of symbol s
  std::unique_ptr<std::int16_t[]> nodeChild_;    // first child position, or 627 + symbol for a leaf

  std::uint16_t outBits_ = 0;
  std::uint8_t outCount_ = 0;
  std::uint16_t inBits_ = 0;
  std::uint8_t inCount_ = 0;
  std::int16_t matchLength_ = 0;
  std::int16_t matchPosition_ = 0;
  std::int32_t textCount_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Bits

// Appends the top `count` bits of `word`, highest first; the bits below them are 0.
void LzhRun::PutBits(int count, std::uint16_t word) {
  outBits_ = static_cast<std::uint16_t>(outBits_ | (word >> outCount_));
  outCount_ = static_cast<std::uint8_t>(outCount_ + count);
  if (outCount_ < 8) return;
  WriteOutputByte(static_cast<std::uint8_t>(outBits_ >> 8));
  outCount_ = static_cast<std::uint8_t>(outCount_ - 8);
  if (outCount_ < 8) {
    outBits_ = static_cast<std::uint16_t>(outBits_ << 8);
    return;
  }
  WriteOutputByte(static_cast<std::uint8_t>(outBits_));
  outCount_ = static_cast<std::uint8_t>(outCount_ - 8);
  // The bits of `word` that did not fit, now at the top.
  outBits_ = static_cast<std::uint16_t>(word << (count - outCount_));
}

void LzhRun::FlushBits() {
  if (outCount_ > 0) WriteOutputByte(static_cast<std::uint8_t>(outBits_ >> 8));
}

// Keeps at least 9 bits buffered; a failed read counts as the byte 0.
void LzhRun::Refill() {
  while (inCount_ <= 8) {
    std::uint8_t byte = 0;
    if (read_(&byte, 1) != 1) byte = 0;
    inBits_ = static_cast<std::uint16_t>(inBits_ | (byte << (8 - inCount_)));
    inCount_ = static_cast<std::uint8_t>(inCount_ + 8);
  }
}

int LzhRun::ReadBit() {
  Refill();
  const int bit = inBits_ >> 15;
  inBits_ = static_cast<std::uint16_t>(inBits_ << 1);
  --inCount_;
  return bit;
}

int LzhRun::ReadByte() {
  Refill();
  const int byte = inBits_ >> 8;
  inBits_ = static_cast<std::uint16_t>(inBits_ << 8);
  inCount_ = static_cast<std::uint8_t>(inCount_ - 8);
  return byte;
}

// ---------------------------------------------------------------------------------------------
// Adaptive Huffman code

void LzhRun::InitCoder() {
  for (int s = 0; s < kSymbols; ++s) {
    nodeFreq_[s] = 1;
    nodeChild_[s] = static_cast<std::int16_t>(kTreeNodes + s);
    nodeParent_[kTreeNodes + s] = static_cast<std::int16_t>(s);
  }
  for (int i = 0, j = kSymbols; j < kTreeNodes; i += 2, ++j) {
    nodeFreq_[j] = static_cast<std::uint16_t>(nodeFreq_[i] + nodeFreq_[i + 1]);
    nodeChild_[j] = static_cast<std::int16_t>(i);
    nodeParent_[i] = nodeParent_[i + 1] = static_cast<std::int16_t>(j);
  }
  nodeFreq_[kTreeNodes] = kFrequencyStop;
  nodeParent_[kTreeRoot] = 0;
}

void LzhRun::EmitSymbol(int symbol) {
  // Walk from the leaf up to the child of the root; an odd position is a 1 bit. The bit next
  // to the root is written first, so the walk fills the word from its top downwards.
  std::uint16_t code = 0;
  int depth = 0;
  // Bits beyond the 16 that fit one word, nearest the leaf first; a tree this deep is rare.
  std::array<std::uint8_t, kTreeNodes> deepBits;
  int deepCount = 0;
  for (int k = nodeParent_[kTreeNodes + symbol]; k != kTreeRoot; k = nodeParent_[k]) {
    if (depth == 16) deepBits[deepCount++] = static_cast<std::uint8_t>(code & 1);
    code = static_cast<std::uint16_t>((code >> 1) + ((k & 1) ? 0x8000 : 0));
    depth = depth < 16 ? depth + 1 : 16;
  }
  // With deepCount > 0, `code` holds the 16 bits next to the root, and deepBits the rest,
  // leaf side first: write the root side first.
  PutBits(depth, code);
  while (deepCount > 0) {
    const int piece = deepCount < 16 ? deepCount : 16;
    std::uint16_t word = 0;
    for (int b = 0; b < piece; ++b) word = static_cast<std::uint16_t>(word | (deepBits[deepCount - 1 - b] << (15 - b)));
    PutBits(piece, word);
    deepCount -= piece;
  }
  UpdateCoder(symbol);
}

int LzhRun::ReadSymbol() {
  int x = nodeChild_[kTreeRoot];
  while (x < kTreeNodes) x = nodeChild_[x + ReadBit()];
  const int symbol = x - kTreeNodes;
  UpdateCoder(symbol);
  return symbol;
}

// Counts one more occurrence of `symbol` and restores the sibling property on the way up.
void LzhRun::UpdateCoder(int symbol) {
  if (nodeFreq_[kTreeRoot] == kRebuildFrequency) RebuildCoder();
  int x = nodeParent_[kTreeNodes + symbol];
  do {
    const std::uint16_t k = ++nodeFreq_[x];
    if (nodeFreq_[x + 1] < k) {
      // Exchange x with the highest node whose frequency is still below k.
      int l = x + 1;
      while (nodeFreq_[l] < k) ++l;
      --l;
      nodeFreq_[x] = nodeFreq_[l];
      nodeFreq_[l] = k;

      const int i = nodeChild_[x];
      nodeParent_[i] = static_cast<std::int16_t>(l);
      if (i < kTreeNodes) nodeParent_[i + 1] = static_cast<std::int16_t>(l);

      const int j = nodeChild_[l];
      nodeChild_[l] = static_cast<std::int16_t>(i);
      nodeParent_[j] = static_cast<std::int16_t>(x);
      if (j < kTreeNodes) nodeParent_[j + 1] = static_cast<std::int16_t>(x);
      nodeChild_[x] = static_cast<std::int16_t>(j);
      x = l;
    }
    x = nodeParent_[x];
  } while (x != 0);  // the root's parent entry is 0
}

// Halves every leaf count and builds the tree anew from the leaves.
void LzhRun::RebuildCoder() {
  int next = 0;
  for (int p = 0; p < kTreeNodes; ++p) {
    if (nodeChild_[p] >= kTreeNodes) {
      nodeFreq_[next] = static_cast<std::uint16_t>((nodeFreq_[p] + 1) / 2);
      nodeChild_[next] = nodeChild_[p];
      ++next;
    }
  }
  for (int i = 0, j = kSymbols; j < kTreeNodes; i += 2, ++j) {
    const std::uint16_t f = static_cast<std::uint16_t>(nodeFreq_[i] + nodeFreq_[i + 1]);
    // A new node goes after all nodes of equal frequency.
    int k = j - 1;
    while (nodeFreq_[k] > f) --k;
    ++k;
    const auto moved = static_cast<std::size_t>(j - k);
    std::memmove(&nodeFreq_[k + 1], &nodeFreq_[k], moved * sizeof nodeFreq_[0]);
    std::memmove(&nodeChild_[k + 1], &nodeChild_[k], moved * sizeof nodeChild_[0]);
    nodeFreq_[k] = f;
    nodeChild_[k] = static_cast<std::int16_t>(i);
  }
  for (int p = 0; p < kTreeNodes; ++p) {
    const int child = nodeChild_[p];
    nodeParent_[child] = static_cast<std::int16_t>(p);
    if (child < kTreeNodes) nodeParent_[child + 1] = static_cast<std::int16_t>(p);
  }
}

// ---------------------------------------------------------------------------------------------
// Position code

void LzhRun::EmitPosition(int value) {
  const int upper = value >> 6;
  PutBits(kPositionLength[upper], static_cast<std::uint16_t>(kPositionCode[upper] << 8));
  PutBits(6, static_cast<std::uint16_t>((value & 0x3F) << 10));
}

int LzhRun::ReadPosition() {
  int bits = ReadByte();
  const int upper = kPositionDecode.value[bits];
  const int length = kPositionDecode.length[bits];
  // 8 bits are in hand; the code and the 6 low bits take length + 6.
  for (int k = 0; k < length - 2; ++k) bits = (bits << 1) + ReadBit();
  return (upper << 6) | (bits & 0x3F);
}

// ---------------------------------------------------------------------------------------------
// Match tree

void LzhRun::InitMatchTree() {
  for (int root = kRootBase; root < kMatchRightSlots; ++root) matchRight_[root] = kNil;
  for (int p = 0; p <= kRingSize; ++p) matchParent_[p] = kNil;
}

// Inserts ring position r and leaves the best match for its key in matchLength_ and
// matchPosition_: the longest, and among equal lengths below 60 the nearest.
void LzhRun::InsertPosition(int r) {
  const std::uint8_t* key = &ringBuffer_[r];
  int direction = 1;
  int p = kRootBase + key[0];
  matchLeft_[r] = matchRight_[r] = kNil;
  matchLength_ = 0;
  for (;;) {
    std::int16_t* link = direction >= 0 ? &matchRight_[p] : &matchLeft_[p];
    if (*link == kNil) {
      *link = static_cast<std::int16_t>(r);
      matchParent_[r] = static_cast<std::int16_t>(p);
      return;
    }
    p = *link;

    const std::uint8_t* other = &ringBuffer_[p];
    int m = 1;
    while (m < kLookahead && key[m] == other[m]) ++m;
    if (m < kLookahead) direction = key[m] - other[m];

    if (m > kMatchThreshold) {
      const int distance = ((r - p) & kRingMask) - 1;
      if (m > matchLength_) {
        matchPosition_ = static_cast<std::int16_t>(distance);
        matchLength_ = static_cast<std::int16_t>(m);
      } else if (m == matchLength_ && distance < matchPosition_) {
        matchPosition_ = static_cast<std::int16_t>(distance);
      }
    }
    if (matchLength_ >= kLookahead) break;
  }
  // A full-length match: r takes p's place in the tree, so runs keep the tree shallow.
  matchParent_[r] = matchParent_[p];
  matchLeft_[r] = matchLeft_[p];
  matchRight_[r] = matchRight_[p];
  matchParent_[matchLeft_[p]] = static_cast<std::int16_t>(r);
  matchParent_[matchRight_[p]] = static_cast<std::int16_t>(r);
  const int parent = matchParent_[p];
  if (matchRight_[parent] == p)
    matchRight_[parent] = static_cast<std::int16_t>(r);
  else
    matchLeft_[parent] = static_cast<std::int16_t>(r);
  matchParent_[p] = kNil;
}

void LzhRun::RemovePosition(int p) {
  if (matchParent_[p] == kNil) return;
  int q;
  if (matchRight_[p] == kNil) {
    q = matchLeft_[p];
  } else if (matchLeft_[p] == kNil) {
    q = matchRight_[p];
  } else {
    // Replace p by the rightmost node of its left subtree.
    q = matchLeft_[p];
    if (matchRight_[q] != kNil) {
      while (matchRight_[q] != kNil) q = matchRight_[q];
      matchRight_[matchParent_[q]] = matchLeft_[q];
      matchParent_[matchLeft_[q]] = matchParent_[q];
      matchLeft_[q] = matchLeft_[p];
      matchParent_[matchLeft_[p]] = static_cast<std::int16_t>(q);
    }
    matchRight_[q] = matchRight_[p];
    matchParent_[matchRight_[p]] = static_cast<std::int16_t>(q);
  }
  matchParent_[q] = matchParent_[p];
  const int parent = matchParent_[p];
  if (matchRight_[parent] == p)
    matchRight_[parent] = static_cast<std::int16_t>(q);
  else
    matchLeft_[parent] = static_cast<std::int16_t>(q);
  matchParent_[p] = kNil;
}

// ---------------------------------------------------------------------------------------------
// Runs

std::int32_t LzhRun::Encode() {
  InitCoder();
  InitMatchTree();

  int s = 0;                // where the next input byte is stored: 60 slots ahead of r
  int r = kLookaheadStart;  // the position being coded
  std::memset(&ringBuffer_[0], ' ', kLookaheadStart);
  std::memset(&ringBuffer_[kLookaheadStart], kUnwrittenSlotFill, kRingBufferSlots - kLookaheadStart);

  int len = 0;
  for (std::uint8_t byte; len < kLookahead && ReadInputByte(byte); ++len) ringBuffer_[r + len] = byte;
  textCount_ = len;

  for (int i = 1; i <= kLookahead; ++i) InsertPosition(r - i);
  InsertPosition(r);

  do {
    if (matchLength_ > len) matchLength_ = static_cast<std::int16_t>(len);
    if (matchLength_ <= kMatchThreshold) {
      matchLength_ = 1;
      EmitSymbol(ringBuffer_[r]);
    } else {
      EmitSymbol(255 - kMatchThreshold + matchLength_);
      EmitPosition(matchPosition_);
    }

    const int last = matchLength_;
    int i = 0;
    for (std::uint8_t byte; i < last && ReadInputByte(byte); ++i) {
      RemovePosition(s);
      ringBuffer_[s] = byte;
      if (s < kMirrorSlots) ringBuffer_[s + kRingSize] = byte;
      s = (s + 1) & kRingMask;
      r = (r + 1) & kRingMask;
      InsertPosition(r);
    }
    textCount_ += i;
    // The input has ended: the lookahead drains.
    while (i++ < last) {
      RemovePosition(s);
      s = (s + 1) & kRingMask;
      r = (r + 1) & kRingMask;
      if (--len != 0) InsertPosition(r);
    }
  } while (len > 0);

  FlushBits();
  return textCount_;
}

void LzhRun::Decode(std::int32_t length) {
  InitCoder();
  std::memset(&ringBuffer_[0], ' ', kLookaheadStart);
  std::memset(&ringBuffer_[kLookaheadStart], 0, kRingSize - kLookaheadStart);

  int r = kLookaheadStart;
  std::int32_t count = 0;
  while (count < length) {
    const int symbol = ReadSymbol();
    if (symbol < 256) {
      const auto byte = static_cast<std::uint8_t>(symbol);
      WriteOutputByte(byte);
      ringBuffer_[r] = byte;
      r = (r + 1) & kRingMask;
      ++count;
    } else {
      const int from = (r - ReadPosition() - 1) & kRingMask;
      const int matchLength = symbol - (255 - kMatchThreshold);
      // Byte by byte, so a distance shorter than the length repeats what was just written.
      for (int k = 0; k < matchLength; ++k) {
        const std::uint8_t byte = ringBuffer_[(from + k) & kRingMask];
        WriteOutputByte(byte);
        ringBuffer_[r] = byte;
        r = (r + 1) & kRingMask;
        ++count;
      }
    }
  }
}

}  // namespace

namespace reference {

std::int32_t LzhEncode(TLzhReadProc read, TLzhWriteProc write) {
  LzhRun run(read, write);
  return run.Encode();
}

void LzhDecode(std::int32_t length, TLzhReadProc read, TLzhWriteProc write) {
  LzhRun run(read, write);
  run.Decode(length);
}

}  // namespace reference
