#pragma once
// How much of one text stands in another, told from a small sketch of each made in one pass over
// its folded words: how a plain-text entry that is a page's text in other markup (a documentation
// generator's `_sources/<page>.rst.txt` beside `<page>.html`) is told from a text of its own,
// without keeping either text.
//
// The measure is the share of the text's runs of three words in a row that the page holds too.
// Single words would not do: any text shares most of its words with a long page (unrelated
// READMEs reach 80 % of theirs in some page of a reference site), and runs of two reach 32 %; runs
// of three stay at 13 % at most, while a generator's source of a page, its markup (directives,
// roles, link targets, heading underlines) in among the words, has mostly 70 to 95 % of its runs in
// its page.
//
// The sketch is one-permutation MinHash (Li, Owen and Zhang, 2012): each run is hashed, its hash
// picks one of kSketchSlots slots, and a slot keeps the smallest hash that falls in it. In a slot,
// the smaller hash of two sketches is that of a run drawn at random from both texts together;
// where it is the text's, the run is one of the text's drawn at random, and the page holds it
// exactly when the page's slot has the same hash. The share of such slots that match estimates the
// share of the text's runs in the page.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace search {

inline constexpr std::size_t kSketchSlots = 64;
inline constexpr std::uint32_t kEmptySlot = UINT32_MAX;

using WordSketch = std::array<std::uint32_t, kSketchSlots>;

// The sketch of the folded text `folded` (text_folding.h), whose words are runs of ASCII letters
// and digits and of bytes of other characters (so markup and punctuation only part words). A slot
// that no run falls in holds kEmptySlot; a text of fewer than three words has only such slots.
WordSketch SketchWords(std::string_view folded);

// True when the text sketched as `text` is in substance the text sketched as `page`: at least
// half of the text's runs that the sketches tell about, and at least two, are the page's too.
// Half lies well between the shares of sources and of other texts (see above); one run in common
// is chance.
bool HoldsInSubstance(const WordSketch& text, const WordSketch& page);

}  // namespace search
