#include "compression/lzh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

#include "platform/memory_stream.h"

namespace {

static_assert(std::endian::native == std::endian::little, "key comparison swaps the ring's words to big-endian");

// Ring and match parameters.
constexpr int kRingSize = 4096;                             // bytes in the sliding window ring
constexpr int kRingMask = kRingSize - 1;                    // positions are taken modulo 4096
constexpr int kLookahead = 60;                              // lookahead bytes, and the longest match
constexpr int kMatchThreshold = 2;                          // matches of this length or shorter are not used
constexpr int kLookaheadStart = kRingSize - kLookahead;     // 4036: first lookahead slot
constexpr int kNil = kRingSize;                             // "no node" in the match tree
constexpr int kMirrorSlots = kLookahead - 1;                // 59 slots after the ring mirror slots 0..58
constexpr int kRingBufferSlots = kRingSize + kMirrorSlots;  // 4155
constexpr int kRingPadding = 8;                             // word-wise key reads may run 5 bytes past the mirror
constexpr int kRootBase = kRingSize + 1;                    // 4097 + b is the match-tree root of first byte b
constexpr int kMatchNodes = kRootBase + 256;                // 4353: ring positions, nil, and the 256 roots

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

// ---------------------------------------------------------------------------------------------
// Byte sources and sinks. A run is compiled once for callbacks and once for memory blocks;
// both give the same stream.

// Bytes through the caller's ReadProc, one per call, exactly as the callback contract says.
class CallbackInput {
 public:
  explicit CallbackInput(TLzhReadProc read) : read_(read) {}
  bool Next(std::uint8_t& byte) { return read_(&byte, 1) == 1; }
  // The bit reader may fetch only what it needs: one byte at a time.
  static constexpr bool kMayReadAhead = false;

 private:
  TLzhReadProc read_;
};

// Bytes of a block in memory. Reading ahead is harmless here: past the end come zeros.
class MemoryInput {
 public:
  MemoryInput(const std::uint8_t* data, std::int32_t size) : next_(data), end_(data + std::max(size, 0)) {}
  bool Next(std::uint8_t& byte) {
    if (next_ == end_) return false;
    byte = *next_++;
    return true;
  }
  static constexpr bool kMayReadAhead = true;

 private:
  const std::uint8_t* next_;
  const std::uint8_t* end_;
};

class CallbackOutput {
 public:
  explicit CallbackOutput(TLzhWriteProc write) : write_(write) {}
  void Put(std::uint8_t byte) { write_(&byte, 1); }
  void Flush() {}

 private:
  TLzhWriteProc write_;
};

// Collects bytes in a small buffer and appends them to a memory stream in blocks.
class StreamOutput {
 public:
  explicit StreamOutput(platform::MemoryStream& stream) : stream_(stream) {}
  void Put(std::uint8_t byte) {
    buffer_[used_++] = byte;
    if (used_ == sizeof buffer_) Flush();
  }
  void Flush() {
    stream_.Write(buffer_, static_cast<std::int64_t>(used_));
    used_ = 0;
  }

 private:
  platform::MemoryStream& stream_;
  std::uint8_t buffer_[16384];
  std::size_t used_ = 0;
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

struct LzhTables {
  std::unique_ptr<MatchNode[]> match;          // 0..4095 ring positions, 4096 nil, 4097.. roots
  std::unique_ptr<std::uint8_t[]> ringBuffer;  // 0..4095 ring, 4096..4154 mirror slots 0..58
  std::unique_ptr<std::uint16_t[]> nodeFreq;   // 0..626 node frequencies, 627 the stop value
  std::unique_ptr<std::int16_t[]> nodeParent;  // 0..626 parent position, 627 + s leaf of symbol s
  std::unique_ptr<std::int16_t[]> nodeChild;   // first child position, or 627 + symbol for a leaf

  LzhTables() {
    match = Obtain<MatchNode>(kMatchNodes);
    ringBuffer = Obtain<std::uint8_t>(kRingBufferSlots + kRingPadding);
    nodeFreq = Obtain<std::uint16_t>(kTreeNodes + 1);
    nodeParent = Obtain<std::int16_t>(kTreeNodes + kSymbols);
    nodeChild = Obtain<std::int16_t>(kTreeNodes);
  }

  template <class T>
  static std::unique_ptr<T[]> Obtain(std::size_t count) {
    std::unique_ptr<T[]> table(new (std::nothrow) T[count]);
    if (!table) throw ElzhException(kLzhAllocFailedMessage);
    return table;
  }
};

// ---------------------------------------------------------------------------------------------
// The adaptive Huffman code, shared by both directions.

class AdaptiveCoder {
 public:
  explicit AdaptiveCoder(LzhTables& tables)
      : freq_(tables.nodeFreq.get()), parent_(tables.nodeParent.get()), child_(tables.nodeChild.get()) {
    Init();
  }

  // Bits of the symbol's code, leaf side first: the caller writes them root side first.
  int Leaf(int symbol) const { return parent_[kTreeNodes + symbol]; }
  int Parent(int node) const { return parent_[node]; }
  int Child(int node) const { return child_[node]; }

  // The positions from the root's child down to a leaf, as the decoder passes them. No code
  // is longer than 22 bits (see EmitSymbol); the index is masked all the same, and a longer
  // walk climbs the plain way.
  static constexpr int kPathSlots = 32;
  using Path = std::array<std::int16_t, kPathSlots>;
  static void Record(Path& path, int& depth, int position) {
    path[depth++ & (kPathSlots - 1)] = static_cast<std::int16_t>(position);
  }

  // Update for a symbol whose path the caller has just walked: the climb takes the known
  // positions instead of loading each parent, until the first exchange changes the way up.
  void UpdateAlong(int symbol, const Path& path, int depth) {
    if (freq_[kTreeRoot] == kRebuildFrequency || depth > kPathSlots) return Update(symbol);
    for (int i = depth - 1; i >= 0; --i) {
      const int x = path[i];
      if (freq_[x + 1] <= freq_[x]) return Climb(x);  // its count is about to pass the next
      ++freq_[x];
    }
    ++freq_[kTreeRoot];  // the root has no neighbour to pass
  }

  // Counts one more occurrence of `symbol` and restores the sibling property on the way up.
  void Update(int symbol) {
    if (freq_[kTreeRoot] == kRebuildFrequency) Rebuild();
    Climb(parent_[kTreeNodes + symbol]);
  }

 private:
  // Counts one more at node x and at every node above it.
  void Climb(int x) {
    do {
      const std::uint16_t k = ++freq_[x];
      if (freq_[x + 1] < k) {
        // Exchange x with the highest node whose frequency is still below k. The
        // frequencies are sorted, so that node ends the run of k - 1 above x.
        const int l = LastBelow(x + 1, k);
        freq_[x] = freq_[l];
        freq_[l] = k;

        const int i = child_[x];
        parent_[i] = static_cast<std::int16_t>(l);
        if (i < kTreeNodes) parent_[i + 1] = static_cast<std::int16_t>(l);

        const int j = child_[l];
        child_[l] = static_cast<std::int16_t>(i);
        parent_[j] = static_cast<std::int16_t>(x);
        if (j < kTreeNodes) parent_[j + 1] = static_cast<std::int16_t>(x);
        child_[x] = static_cast<std::int16_t>(j);
        x = l;
      }
      x = parent_[x];
    } while (x != 0);  // the root's parent entry is 0
  }

  void Init() {
    for (int s = 0; s < kSymbols; ++s) {
      freq_[s] = 1;
      child_[s] = static_cast<std::int16_t>(kTreeNodes + s);
      parent_[kTreeNodes + s] = static_cast<std::int16_t>(s);
    }
    for (int i = 0, j = kSymbols; j < kTreeNodes; i += 2, ++j) {
      freq_[j] = static_cast<std::uint16_t>(freq_[i] + freq_[i + 1]);
      child_[j] = static_cast<std::int16_t>(i);
      parent_[i] = parent_[i + 1] = static_cast<std::int16_t>(j);
    }
    freq_[kTreeNodes] = kFrequencyStop;
    parent_[kTreeRoot] = 0;
  }

  // The last position from `from` on whose frequency is below k (freq_[from] is); the stop
  // value above the highest node ends the scan. (A binary search over the sorted counts was
  // measured and did not pay: the runs are short once the tree has learned the data.)
  int LastBelow(int from, std::uint16_t k) const {
    int l = from + 1;
    while (freq_[l] < k) ++l;
    return l - 1;
  }

  // Halves every leaf count and builds the tree anew from the leaves.
  void Rebuild() {
    int next = 0;
    for (int p = 0; p < kTreeNodes; ++p) {
      if (child_[p] >= kTreeNodes) {
        freq_[next] = static_cast<std::uint16_t>((freq_[p] + 1) / 2);
        child_[next] = child_[p];
        ++next;
      }
    }
    for (int i = 0, j = kSymbols; j < kTreeNodes; i += 2, ++j) {
      const std::uint16_t f = static_cast<std::uint16_t>(freq_[i] + freq_[i + 1]);
      // A new node goes after all nodes of equal frequency.
      int k = j - 1;
      while (freq_[k] > f) --k;
      ++k;
      const auto moved = static_cast<std::size_t>(j - k);
      std::memmove(&freq_[k + 1], &freq_[k], moved * sizeof freq_[0]);
      std::memmove(&child_[k + 1], &child_[k], moved * sizeof child_[0]);
      freq_[k] = f;
      child_[k] = static_cast<std::int16_t>(i);
    }
    for (int p = 0; p < kTreeNodes; ++p) {
      const int node = child_[p];
      parent_[node] = static_cast<std::int16_t>(p);
      if (node < kTreeNodes) parent_[node + 1] = static_cast<std::int16_t>(p);
    }
  }

  std::uint16_t* freq_;
  std::int16_t* parent_;
  std::int16_t* child_;
};

// ---------------------------------------------------------------------------------------------
// Encoder

inline std::uint64_t LoadBigEndian(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return __builtin_bswap64(word);
}

template <class Input, class Output>
class Encoder {
 public:
  Encoder(LzhTables& tables, Input input, Output output)
      : input_(input), output_(output), coder_(tables), match_(tables.match.get()), ring_(tables.ringBuffer.get()) {}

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

  Input input_;
  Output output_;
  AdaptiveCoder coder_;
  MatchNode* match_;
  std::uint8_t* ring_;

  std::uint32_t outBits_ = 0;  // pending bits at the top
  int outCount_ = 0;           // 0 to 7 between calls
  int matchLength_ = 0;
  int matchPosition_ = 0;
};

template <class Input, class Output>
void Encoder<Input, Output>::EmitSymbol(int symbol) {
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
template <class Input, class Output>
template <bool kFindMatch>
void Encoder<Input, Output>::InsertPosition(int r) {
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
template <class Input, class Output>
std::uint32_t Encoder<Input, Output>::Score(int m, int r, int c) {
  const auto nearness = static_cast<std::uint32_t>(kRingMask + 1 - ((r - c) & kRingMask));
  return m > kMatchThreshold ? (static_cast<std::uint32_t>(m) << 12) | nearness : 0;
}

// Compares two keys whose bytes 0 to 8 are equal from their tenth byte on.
template <class Input, class Output>
typename Encoder<Input, Output>::Comparison Encoder<Input, Output>::CompareFromByte9(const std::uint8_t* key,
                                                                                     const std::uint8_t* other) {
  for (int m = 9; m < kLookahead; m += 8) {
    const std::uint64_t a = LoadBigEndian(key + m);
    const std::uint64_t b = LoadBigEndian(other + m);
    if (a != b) return {std::min(m + (std::countl_zero(a ^ b) >> 3), kLookahead), a > b ? kRight : kLeft};
  }
  return {kLookahead, kRight};
}

// A full-length match: r takes p's place in the tree, so runs keep the tree shallow.
template <class Input, class Output>
void Encoder<Input, Output>::TakePlaceOf(int p, int r) {
  match_[r] = match_[p];
  match_[match_[p].child[kLeft]].parent = static_cast<std::int16_t>(r);
  match_[match_[p].child[kRight]].parent = static_cast<std::int16_t>(r);
  ReplaceInParent(p, r);
  match_[p].parent = kNil;
}

template <class Input, class Output>
void Encoder<Input, Output>::RemovePosition(int p) {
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

template <class Input, class Output>
std::int32_t Encoder<Input, Output>::Run() {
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

// ---------------------------------------------------------------------------------------------
// Decoder

template <class Input, class Output>
class Decoder {
 public:
  Decoder(LzhTables& tables, Input input, Output output)
      : input_(input), output_(output), coder_(tables), ring_(tables.ringBuffer.get()) {}

  // Returns the number of bits the stream's symbols took.
  std::int64_t Run(std::int32_t length);

 private:
  // Keeps more than 8 bits buffered. Through callbacks it fetches one byte at a time, so it
  // reads at most one byte beyond the last one holding used bits; a failed read counts as 0.
  void Refill() {
    if constexpr (Input::kMayReadAhead) {
      while (inCount_ <= 56) Fetch();  // whole bytes while they fit the 64-bit word
    } else {
      while (inCount_ <= 8) Fetch();
    }
  }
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
    if constexpr (Input::kMayReadAhead) {
      // No code is longer than 22 bits (see EmitSymbol), so with 24 bits in hand the walk
      // needs no refill on the way.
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

  void Emit(std::uint8_t byte, int& r) {
    output_.Put(byte);
    ring_[r] = byte;
    r = (r + 1) & kRingMask;
  }

  Input input_;
  Output output_;
  AdaptiveCoder coder_;
  std::uint8_t* ring_;

  std::uint64_t inBits_ = 0;  // unread bits at the top
  int inCount_ = 0;
  std::int64_t bitsRead_ = 0;
};

template <class Input, class Output>
std::int64_t Decoder<Input, Output>::Run(std::int32_t length) {
  std::memset(&ring_[0], ' ', kLookaheadStart);
  std::memset(&ring_[kLookaheadStart], 0, kRingSize - kLookaheadStart);

  int r = kLookaheadStart;
  std::int32_t count = 0;
  while (count < length) {
    const int symbol = ReadSymbol();
    if (symbol < 256) {
      Emit(static_cast<std::uint8_t>(symbol), r);
      ++count;
    } else {
      const int from = (r - ReadPosition() - 1) & kRingMask;
      const int matchLength = symbol - (255 - kMatchThreshold);
      // Byte by byte, so a distance shorter than the length repeats what was just written.
      for (int k = 0; k < matchLength; ++k) Emit(ring_[(from + k) & kRingMask], r);
      count += matchLength;
    }
  }
  output_.Flush();
  return bitsRead_;
}

}  // namespace

std::int32_t LzhEncode(TLzhReadProc read, TLzhWriteProc write) {
  LzhTables tables;
  return Encoder(tables, CallbackInput(read), CallbackOutput(write)).Run();
}

void LzhDecode(std::int32_t length, TLzhReadProc read, TLzhWriteProc write) {
  LzhTables tables;
  Decoder(tables, CallbackInput(read), CallbackOutput(write)).Run(length);
}

std::int32_t LzhEncodeBlock(const std::uint8_t* input, std::int32_t size, platform::MemoryStream& output) {
  LzhTables tables;
  return Encoder(tables, MemoryInput(input, size), StreamOutput(output)).Run();
}

std::int32_t LzhDecodeBlock(std::int32_t length, const std::uint8_t* input, std::int32_t size,
                            platform::MemoryStream& output) {
  LzhTables tables;
  const std::int64_t bits = Decoder(tables, MemoryInput(input, size), StreamOutput(output)).Run(length);
  if (bits == 0) return 0;
  // The byte-at-a-time reader keeps at least 9 bits in hand before each read, and the last
  // read of a stream is always a single bit: it fetches the bytes that hold the bits, plus
  // the one after.
  const std::int64_t fetched = (bits + 7) / 8 + 1;
  return static_cast<std::int32_t>(std::min<std::int64_t>(fetched, std::max(size, 0)));
}
