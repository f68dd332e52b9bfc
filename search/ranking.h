#pragma once
// How a page's matches of a query make its rank: BM25 over the page's text with the title as
// a field of its own (BM25F), and before every score the pages whose title is the query, then
// those whose title holds every term.
//
// A term's part of the score is
//   weight(term) * tf * (k1 + 1) / (tf + k1),  tf = kTitleBoost * inTitle + inText / norm,
//   norm = 1 - b + b * textLength / averageTextLength,
//   weight(term) = ln(1 + (pages - pagesWithTerm + 0.5) / (pagesWithTerm + 0.5)),
// with k1 = 1.2 and b = 0.75, the values that BM25 is known to work well with on text of every
// length: a term's first matches count most (k1 saturates them), a long page needs more
// matches than a short one for the same score (b), and a rare term weighs more than a common
// one. The title is short and not normalised by length; one match in it counts as three in
// text of average length.

#include <cstddef>
#include <string_view>

#include "search/query.h"

namespace search {

inline constexpr double kSaturation = 1.2;          // k1
inline constexpr double kLengthNormalising = 0.75;  // b
inline constexpr double kTitleBoost = 3.0;

// Where a page's title stands to a query, weakest first.
enum class TitleMatch { None, AllTerms, Exact };

struct TermMatches {
  std::size_t inTitle = 0;
  std::size_t inText = 0;
};

// The weight of a term found in `pagesWithTerm` of `pages` pages (BM25's inverse document
// frequency; always above 0).
double TermWeight(std::size_t pages, std::size_t pagesWithTerm);

// The term's part of the score of a page whose folded text is `textLength` bytes long, the
// pages' average being `averageTextLength` (see above).
double TermScore(const TermMatches& matches, double weight, std::size_t textLength, double averageTextLength);

// The name that a title gives its page: the title up to its first separator (" — ", " – ",
// " - ", " | " or "("), without the spaces before it; the whole title when it has none.
std::string_view TitleName(std::string_view title);

// Exact when the folded title `foldedTitle`, whole or its TitleName, is the query's terms with
// one space between them; else AllTerms when every term matches in the title
// (`everyTermInTitle`); else None.
TitleMatch MatchTitle(std::string_view foldedTitle, const Query& query, bool everyTermInTitle);

// A key that orders results as integers do, smallest first: by `title`, best first, then by
// `score`, highest first (to about seven digits: closer scores are equal, and their pages stay in
// book order). An integer, so that the results sort as the snippets' marks do.
std::size_t RankKey(TitleMatch title, double score);

}  // namespace search
