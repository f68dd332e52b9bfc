#pragma once
// What the LZH encoder and decoder share: the ring and match parameters, the fixed prefix code
// of a match position's upper 6 bits, and the adaptive Huffman code of the 314 symbols (256
// literals, then the match lengths 3 to 60). Internal to the codec.

#include <array>
#include <cstdint>
#include <cstring>

namespace compression::lzh {

// Ring and match parameters.
constexpr int kRingSize = 4096;                          // bytes in the sliding window ring
constexpr int kRingMask = kRingSize - 1;                 // positions are taken modulo 4096
constexpr int kLookahead = 60;                           // lookahead bytes, and the longest match
constexpr int kMatchThreshold = 2;                       // matches of this length or shorter are not used
constexpr int kLookaheadStart = kRingSize - kLookahead;  // 4036: first lookahead slot

// Adaptive Huffman code parameters.
constexpr int kSymbols = 256 + kLookahead - kMatchThreshold;  // 314: 256 literals, 58 match lengths
constexpr int kTreeNodes = 2 * kSymbols - 1;                  // 627; also the offset marking a leaf
constexpr int kTreeRoot = kTreeNodes - 1;                     // 626
constexpr std::uint16_t kRebuildFrequency = 0x8000;           // root count that triggers a rebuild
constexpr std::uint16_t kFrequencyStop = 0xFFFF;              // sentinel above the highest node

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

// The adaptive code's tables: a Huffman tree of 627 nodes kept in order of frequency.
struct CodeTables {
  std::uint16_t freq[kTreeNodes + 1];          // 0..626 node frequencies, 627 the stop value
  std::int16_t parent[kTreeNodes + kSymbols];  // 0..626 parent position, 627 + s leaf of symbol s
  std::int16_t child[kTreeNodes];              // first child position, or 627 + symbol for a leaf
};

class AdaptiveCoder {
 public:
  explicit AdaptiveCoder(CodeTables& tables) : freq_(tables.freq), parent_(tables.parent), child_(tables.child) {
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

}  // namespace compression::lzh
