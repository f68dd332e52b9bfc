#include "search/word_sketch.h"

namespace search {

namespace {

constexpr std::uint32_t kWordStart = 2166136261u;  // FNV-1a's offset basis
constexpr std::uint32_t kWordPrime = 16777619u;
constexpr std::uint32_t kRunMultiplier = 0x9E3779B1u;  // odd, so that no word's place is lost
constexpr std::uint32_t kLeastFound = 2;

// Spreads a run's bits over the whole hash (MurmurHash3's finaliser), so that its slot and its
// place in the slot's order are independent.
std::uint32_t Avalanche(std::uint32_t hash) {
  hash = (hash ^ (hash >> 16)) * 0x85EBCA6Bu;
  hash = (hash ^ (hash >> 13)) * 0xC2B2AE35u;
  return hash ^ (hash >> 16);
}

}  // namespace

WordSketch SketchWords(std::string_view folded) {
  WordSketch sketch;
  sketch.fill(kEmptySlot);
  // The hash of the word being read, and of the two words before it (0 before the text's third
  // word: a word's hash is 0 about once in four billion words, which loses a run or two).
  std::uint32_t word = kWordStart;
  std::uint32_t previous = 0;
  std::uint32_t beforePrevious = 0;
  for (std::size_t at = 0; at <= folded.size(); ++at) {
    const auto byte = static_cast<std::uint8_t>(at < folded.size() ? folded[at] : ' ');
    if (byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z')) {
      word = (word ^ byte) * kWordPrime;
      continue;
    }
    if (word == kWordStart) continue;  // no word ends here
    if (beforePrevious != 0) {
      const std::uint32_t run = Avalanche((beforePrevious * kRunMultiplier + previous) * kRunMultiplier + word);
      std::uint32_t& slot = sketch[run % kSketchSlots];
      if (run < slot) slot = run;
    }
    beforePrevious = previous;
    previous = word;
    word = kWordStart;
  }
  return sketch;
}

bool HoldsInSubstance(const WordSketch& text, const WordSketch& page) {
  // The slots that tell are those where the text's hash is below the page's (the page lacks the
  // run) or equal to it (the page holds it), unless both are empty; counted without branches,
  // which is four times as fast.
  std::uint32_t lacking = 0;
  std::uint32_t found = 0;
  for (std::size_t slot = 0; slot < kSketchSlots; ++slot) {
    lacking += static_cast<std::uint32_t>(text[slot] < page[slot]);
    found += static_cast<std::uint32_t>(text[slot] == page[slot] && text[slot] != kEmptySlot);
  }
  return found >= kLeastFound && found >= lacking;
}

}  // namespace search
