#pragma once
// A reader's query: words, all of which a page must hold, in any order, and "quoted phrases",
// whose words must stand together in that order. Matching ignores letter case and accents
// (text_folding.h), and a term matches where a word begins, so "walk" finds "walks" and
// "Walking" but not "sidewalk".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace search {

struct Query {
  std::vector<std::string> terms;  // folded; a phrase is its words with one space between
};

// The terms of `text` (UTF-8; other bytes are read as Windows-1252): words parted by white
// space, and phrases between double quotes (a quote left open runs to the end). Terms that
// fold to nothing are dropped; a term met twice is kept once.
Query ParseQuery(std::string_view text);

// Where `term` next matches in the folded text `folded` at or after `from`: at a place where
// a word begins (unless the term itself begins with no word character). npos when nowhere.
std::size_t FindTerm(std::string_view folded, std::string_view term, std::size_t from);

// How many times `term` matches in `folded`, matches not overlapping.
std::size_t CountTerm(std::string_view folded, std::string_view term);

}  // namespace search
