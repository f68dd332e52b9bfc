#pragma once
// The few lines of a page that a result shows: the text around the query's first match, with
// every match inside it marked.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "search/query.h"

namespace search {

struct SnippetPart {
  std::string text;  // UTF-8
  bool marked = false;
};
using Snippet = std::vector<SnippetPart>;

// Bytes of text shown before the first match, and in all.
inline constexpr std::size_t kSnippetLead = 60;
inline constexpr std::size_t kSnippetLength = 200;

// The snippet of the page text `text` (UTF-8, as ExtractPageText gives it) for `query`: about
// kSnippetLength bytes that begin up to kSnippetLead bytes before the earliest match of any
// term, cut at spaces where one is near and never inside a character, with "…" where the page
// goes on; every match of a term inside it is a marked part. The page's start when no term
// matches in the text (a match in the title only); empty for an empty text.
Snippet MakeSnippet(std::string_view text, const Query& query);

}  // namespace search
