#include "compression/lzh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

#include "compression/lzh_code.h"
#include "compression/lzh_decoder.h"
#include "platform/memory_stream.h"

namespace compression {

using namespace lzh;

namespace {

static_assert(std::endian::native == std::endian::little, "key comparison swaps the ring's words to big-endian");

// The encoder's match tree and ring.
constexpr int kNil = kRingSize;                             // "no node" in the match tree
constexpr int kMirrorSlots = kLookahead - 1;                // 59 slots after the ring mirror slots 0..58
constexpr int kRingBufferSlots = kRingSize + kMirrorSlots;  // 4155
constexpr int kRingPadding = 8;                             // word-wise key reads may run 5 bytes past the mirror
constexpr int kRootBase = kRingSize + 1;                    // 4097 + b is the match-tree root of first byte b
constexpr int kMatchNodes = kRootBase + 256;                // 4353: ring positions, nil, and the 256 roots

// The encoder's content of ring slots 4036..4154 before input reaches them. Any fixed value
// decodes correctly; it decides the literal written for an empty input (0 gives the stream
// C6 00) and, for inputs under 119 bytes, which of several equal matches is taken. It is 0, as
// in the codec the viewer was built against, so that our streams equal its streams.
constexpr std::uint8_t kUnwrittenSlotFill = 0;

// ---------------------------------------------------------------------------------------------
// The callers' byte sources and sinks, adapted to the runs' blocks (compression/lzh_io.h).

// The caller's ReadProc, asked for one byte per call, exactly as the callback contract says.
class CallbackSource {
 public:
  explicit CallbackSource(TLzhReadProc read) : read_(read) {
    input.refill = Refill;
    input.owner = this;
    input.mayReadAhead = false;
  }
  LzhInput input;

 private:
  static bool Refill(void* owner, LzhInput& input) {
    auto& self = *static_cast<CallbackSource*>(owner);
    if (self.read_(&self.byte_, 1) != 1) return false;
    input.next = &self.byte_;
    input.end = &self.byte_ + 1;
    return true;
  }
  TLzhReadProc read_;
  std::uint8_t byte_ = 0;
};

// A block in memory: one block, then the end.
LzhInput BlockInput(const std::uint8_t* data, std::int32_t size) {
  LzhInput input;
  input.next = data;
  input.end = data + std::max(size, 0);
  input.refill = [](void*, LzhInput&) { return false; };
  return input;
}

// The caller's WriteProc, given one byte per call.
class CallbackSink {
 public:
  explicit CallbackSink(TLzhWriteProc write) : write_(write) {
    output.next = &byte_;
    output.end = &byte_ + 1;
    output.flush = Flush;
    output.owner = this;
  }
  LzhOutput output;

 private:
  static void Flush(void* owner, LzhOutput& output) {
    auto& self = *static_cast<CallbackSink*>(owner);
    if (output.next != &self.byte_) self.write_(&self.byte_, 1);
    output.next = &self.byte_;
  }
  TLzhWriteProc write_;
  std::uint8_t byte_ = 0;
};

// Collects bytes in a small buffer and appends them to a memory stream in blocks; the stream's
// error (it cannot grow) passes through the run.
class StreamSink {
 public:
  explicit StreamSink(platform::MemoryStream& stream) : stream_(stream) {
    output.next = buffer_;
    output.end = buffer_ + sizeof buffer_;
    output.flush = Flush;
    output.owner = this;
  }
  LzhOutput output;

 private:
  static void Flush(void* owner, LzhOutput& output) {
    auto& self = *static_cast<StreamSink*>(owner);
    self.stream_.Write(self.buffer_, output.next - self.buffer_);
    output.next = self.buffer_;
  }
  platform::MemoryStream& stream_;
  std::uint8_t buffer_[16384];
};

// ---------------------------------------------------------------------------------------------
// The tables of one run, obtained at its start and released at its end on every way out.

// A match-tree node: the links of one ring position (or of nil, or of a root).
struct MatchNode {
  std::int16_t child[2];  // kLeft and kRight links
  std::int16_t parent;    // nil when the position is not in the tree; nil's entry absorbs writes
  std::int16_t unused;    // pads a node to 8 bytes, so that an index scales inside an address
};
constexpr int kLeft = 0;
constexpr int kRight = 1;

struct EncoderTables {
  MatchNode match[kMatchNodes];                              // 0..4095 ring positions, 4096 nil, 4097.. roots
  std::uint8_t ringBuffer[kRingBufferSlots + kRingPadding];  // 0..4095 ring, 4096..4154 mirror slots 0..58
  CodeTables code;
};

// One run's tables, from the free store; raises ElzhException when they cannot be had.
template <class Tables>
std::unique_ptr<Tables> ObtainTables() {
  std::unique_ptr<Tables> tables(new (std::nothrow) Tables);
  if (!tables) throw ElzhException(kLzhAllocFailedMessage);
  return tables;
}

// ---------------------------------------------------------------------------------------------
// Encoder

inline std::uint64_t LoadBigEndian(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return __builtin_bswap64(word);
}

class Encoder {
 public:
  Encoder(EncoderTables& tables, LzhInput& input, LzhOutput& output)
      : input_(input), output_(output), coder_(tables.code), match_(tables.match), ring_(tables.ringBuffer) {}

  std::int32_t Run();

 private:
  // Appends the top `count` bits (1 to 16) of `word`; the bits below them are 0.
  void PutBits(int count, std::uint16_t word) {
    outBits_ |= static_cast<std::uint32_t>(word) << (16 - outCount_);
    outCount_ += count;
    while (outCount_ >= 8) {
      output_.Put(static_cast<std::uint8_t>(outBits_ >> 24));
      outBits_ <<= 8;
      outCount_ -= 8;
    }
  }

  // The last byte is filled up with 0 bits.
  void FlushBits() {
    if (outCount_ > 0) output_.Put(static_cast<std::uint8_t>(outBits_ >> 24));
    output_.Flush();
  }

  void EmitSymbol(int symbol);
  void EmitPosition(int value) {
    const int upper = value >> 6;
    PutBits(kPositionLength[upper], static_cast<std::uint16_t>(kPositionCode[upper] << 8));
    PutBits(6, static_cast<std::uint16_t>((value & 0x3F) << 10));
  }

  void InitMatchTree() {
    for (int root = kRootBase; root < kMatchNodes; ++root) match_[root].child[kRight] = kNil;
    for (int p = 0; p <= kRingSize; ++p) match_[p].parent = kNil;
    match_[kNil].child[kLeft] = match_[kNil].child[kRight] = kNil;
  }
  // Inserts ring position r into the match tree; with kFindMatch, also leaves the best match
  // for its key in matchLength_ and matchPosition_. Only the last position inserted before a
  // symbol is coded needs its match; the others only need their place in the tree.
  template <bool kFindMatch>
  void InsertPosition(int r);
  // How far two keys agree (at most 60), and on which side of the other the key sorts.
  struct Comparison {
    int length;
    int side;
  };
  static Comparison CompareFromByte9(const std::uint8_t* key, const std::uint8_t* other);
  static std::uint32_t Score(int m, int r, int c);
  // Both child links of node n, the left one in the low half.
  std::uint32_t LinksOf(int n) const {
    std::uint32_t links;
    std::memcpy(&links, match_[n].child, sizeof links);
    return links;
  }
  void TakePlaceOf(int p, int r);
  void RemovePosition(int p);
  // Points the link of p's parent that pointed to p at q instead.
  void ReplaceInParent(int p, int q) {
    MatchNode& parent = match_[match_[p].parent];
    if (parent.child[kRight] == p)
      parent.child[kRight] = static_cast<std::int16_t>(q);
    else
      parent.child[kLeft] = static_cast<std::int16_t>(q);
  }

  LzhInput& input_;
  LzhOutput& output_;
  AdaptiveCoder coder_;
  MatchNode* match_;
  std::uint8_t* ring_;

  std::uint32_t outBits_ = 0;  // pending bits at the top
  int outCount_ = 0;           // 0 to 7 between calls
  int matchLength_ = 0;
  int matchPosition_ = 0;
};

void Encoder::EmitSymbol(int symbol) {
  // Walk from the leaf up to the child of the root; an odd position is a 1 bit. The bit next
  // to the root is written first, so the walk fills the word from its top downwards. The tree
  // is a Huffman tree of at most 0x8000 counts, each leaf counting at least 1, so no code is
  // longer than 22 bits and the word holds the whole path.
  std::uint32_t code = 0;
  int depth = 0;
  for (int k = coder_.Leaf(symbol); k != kTreeRoot; k = coder_.Parent(k)) {
    code = (code >> 1) | (static_cast<std::uint32_t>(k & 1) << 31);
    ++depth;
  }
  if (depth > 16) {
    PutBits(16, static_cast<std::uint16_t>(code >> 16));
    code <<= 16;
    depth -= 16;
  }
  PutBits(depth, static_cast<std::uint16_t>(code >> 16));
  coder_.Update(symbol);
}

// The best match is the longest, and among equal lengths below 60 the nearest, of the nodes
// that the descent meets.
//
// The descent is a chain of dependent loads, so it keeps one level ahead: while it compares
// the key with node c, it already loads both children of c with their key words and links,
// and then picks the one the comparison chose, without a branch. Node links and ring words
// are always valid to read (children are ring positions or nil, and nil's links point at nil).
template <bool kFindMatch>
void Encoder::InsertPosition(int r) {
  const std::uint8_t* key = &ring_[r];
  // Key bytes 1 to 8 as one big-endian word: words compare as the keys do, and the first
  // differing byte is the highest differing bit. Byte 0 is equal by construction.
  const std::uint64_t keyWord = LoadBigEndian(key + 1);
  match_[r].child[kLeft] = match_[r].child[kRight] = kNil;

  int parent = kRootBase + key[0];
  int side = kRight;
  int c = match_[parent].child[kRight];
  // The best match so far as one score: length above, nearness below; 0 is none.
  std::uint32_t best = 0;
  if (c != kNil) {
    std::uint64_t word = LoadBigEndian(&ring_[c + 1]);
    std::uint32_t links = LinksOf(c);
    for (;;) {
      // Links are never negative: positions, nil and roots all lie below 0x8000.
      const int leftChild = static_cast<std::uint16_t>(links);
      const int rightChild = static_cast<int>(links >> 16);
      const std::uint32_t leftLinks = LinksOf(leftChild);
      const std::uint32_t rightLinks = LinksOf(rightChild);
      const std::uint64_t leftWord = LoadBigEndian(&ring_[leftChild + 1]);
      const std::uint64_t rightWord = LoadBigEndian(&ring_[rightChild + 1]);

      if (keyWord != word) [[likely]] {
        side = keyWord > word ? kRight : kLeft;
        if constexpr (kFindMatch) best = std::max(best, Score(1 + (std::countl_zero(keyWord ^ word) >> 3), r, c));
      } else {
        const Comparison comparison = CompareFromByte9(key, &ring_[c]);
        if (comparison.length >= kLookahead) {
          matchLength_ = kLookahead;
          matchPosition_ = ((r - c) & kRingMask) - 1;
          TakePlaceOf(c, r);
          return;
        }
        side = comparison.side;
        if constexpr (kFindMatch) best = std::max(best, Score(comparison.length, r, c));
      }

      const int next = static_cast<std::uint16_t>(links >> (16 * side));
      if (next == kNil) break;
      c = next;
      const std::uint32_t linksMask = 0u - static_cast<std::uint32_t>(side);
      const std::uint64_t wordMask = 0u - static_cast<std::uint64_t>(side);
      links = leftLinks ^ ((leftLinks ^ rightLinks) & linksMask);
      word = leftWord ^ ((leftWord ^ rightWord) & wordMask);
    }
    parent = c;
  }
  match_[parent].child[side] = static_cast<std::int16_t>(r);
  match_[r].parent = static_cast<std::int16_t>(parent);
  if constexpr (!kFindMatch) return;
  if (best != 0) {
    matchLength_ = static_cast<int>(best >> 12);
    matchPosition_ = kRingMask - static_cast<int>(best & kRingMask);
  } else {
    matchLength_ = 0;  // the position stays as it was: it is not used for a short match
  }
}

// A match of m bytes with the key at r, found at position c, as a score: the length above and
// the nearness below, so that the larger score is the better match; 0 for a match too short
// to use.
std::uint32_t Encoder::Score(int m, int r, int c) {
  const auto nearness = static_cast<std::uint32_t>(kRingMask + 1 - ((r - c) & kRingMask));
  return m > kMatchThreshold ? (static_cast<std::uint32_t>(m) << 12) | nearness : 0;
}

// Compares two keys whose bytes 0 to 8 are equal from their tenth byte on.
Encoder::Comparison Encoder::CompareFromByte9(const std::uint8_t* key, const std::uint8_t* other) {
  for (int m = 9; m < kLookahead; m += 8) {
    const std::uint64_t a = LoadBigEndian(key + m);
    const std::uint64_t b = LoadBigEndian(other + m);
    if (a != b) return {std::min(m + (std::countl_zero(a ^ b) >> 3), kLookahead), a > b ? kRight : kLeft};
  }
  return {kLookahead, kRight};
}

// A full-length match: r takes p's place in the tree, so runs keep the tree shallow.
void Encoder::TakePlaceOf(int p, int r) {
  match_[r] = match_[p];
  match_[match_[p].child[kLeft]].parent = static_cast<std::int16_t>(r);
  match_[match_[p].child[kRight]].parent = static_cast<std::int16_t>(r);
  ReplaceInParent(p, r);
  match_[p].parent = kNil;
}

void Encoder::RemovePosition(int p) {
  MatchNode& node = match_[p];
  if (node.parent == kNil) return;
  int q;
  if (node.child[kRight] == kNil) {
    q = node.child[kLeft];
  } else if (node.child[kLeft] == kNil) {
    q = node.child[kRight];
  } else {
    // Replace p by the rightmost node of its left subtree.
    q = node.child[kLeft];
    if (match_[q].child[kRight] != kNil) {
      while (match_[q].child[kRight] != kNil) q = match_[q].child[kRight];
      match_[match_[q].parent].child[kRight] = match_[q].child[kLeft];
      match_[match_[q].child[kLeft]].parent = match_[q].parent;
      match_[q].child[kLeft] = node.child[kLeft];
      match_[node.child[kLeft]].parent = static_cast<std::int16_t>(q);
    }
    match_[q].child[kRight] = node.child[kRight];
    match_[node.child[kRight]].parent = static_cast<std::int16_t>(q);
  }
  match_[q].parent = node.parent;
  ReplaceInParent(p, q);
  node.parent = kNil;
}

std::int32_t Encoder::Run() {
  InitMatchTree();

  int s = 0;                // where the next input byte is stored: 60 slots ahead of r
  int r = kLookaheadStart;  // the position being coded
  std::memset(&ring_[0], ' ', kLookaheadStart);
  std::memset(&ring_[kLookaheadStart], kUnwrittenSlotFill, kRingBufferSlots + kRingPadding - kLookaheadStart);

  int len = 0;
  for (std::uint8_t byte; len < kLookahead && input_.Next(byte); ++len) ring_[r + len] = byte;
  std::int32_t textCount = len;

  for (int i = 1; i <= kLookahead; ++i) InsertPosition<false>(r - i);
  InsertPosition<true>(r);

  do {
    if (matchLength_ > len) matchLength_ = len;
    if (matchLength_ <= kMatchThreshold) {
      matchLength_ = 1;
      EmitSymbol(ring_[r]);
    } else {
      EmitSymbol(255 - kMatchThreshold + matchLength_);
      EmitPosition(matchPosition_);
    }

    const int last = matchLength_;
    int i = 0;
    for (std::uint8_t byte; i < last && input_.Next(byte); ++i) {
      RemovePosition(s);
      ring_[s] = byte;
      if (s < kMirrorSlots) ring_[s + kRingSize] = byte;
      s = (s + 1) & kRingMask;
      r = (r + 1) & kRingMask;
      if (i + 1 < last)
        InsertPosition<false>(r);
      else
        InsertPosition<true>(r);
    }
    textCount += i;
    // The input has ended: the lookahead drains.
    while (i++ < last) {
      RemovePosition(s);
      s = (s + 1) & kRingMask;
      r = (r + 1) & kRingMask;
      if (--len == 0) continue;
      if (i < last)
        InsertPosition<false>(r);
      else
        InsertPosition<true>(r);
    }
  } while (len > 0);

  FlushBits();
  return textCount;
}

}  // namespace

std::unique_ptr<LzhDecoderTables> ObtainDecoderTables() { return ObtainTables<LzhDecoderTables>(); }

std::int32_t LzhEncode(TLzhReadProc read, TLzhWriteProc write) {
  const auto tables = ObtainTables<EncoderTables>();
  CallbackSource source(read);
  CallbackSink sink(write);
  return Encoder(*tables, source.input, sink.output).Run();
}

void LzhDecode(std::int32_t length, TLzhReadProc read, TLzhWriteProc write) {
  const auto tables = ObtainDecoderTables();
  CallbackSource source(read);
  CallbackSink sink(write);
  LzhDecodeRun(*tables, source.input, sink.output, length, kNoBitLimit);
}

std::int32_t LzhEncodeBlock(const std::uint8_t* input, std::int32_t size, platform::MemoryStream& output) {
  const auto tables = ObtainTables<EncoderTables>();
  LzhInput block = BlockInput(input, size);
  StreamSink sink(output);
  return Encoder(*tables, block, sink.output).Run();
}

std::int32_t LzhDecodeBlock(std::int32_t length, const std::uint8_t* input, std::int32_t size,
                            platform::MemoryStream& output) {
  const auto tables = ObtainDecoderTables();
  LzhInput block = BlockInput(input, size);
  StreamSink sink(output);
  const LzhDecodeResult result = LzhDecodeRun(*tables, block, sink.output, length, kNoBitLimit);
  return static_cast<std::int32_t>(std::min<std::int64_t>(LzhBytesFetched(result.bitsUsed), std::max(size, 0)));
}

}  // namespace compression
