#pragma once
// The viewer's built-in pages for finding things in a book: the results of a search, with a
// search box at the top, and the contents, every page by title grouped by folder. Plain HTML
// in UTF-8 without scripts, sized in em so that it reads at every zoom; every text from the
// book or the reader (titles, names, snippets, the query) is HTML-escaped.

#include <string>
#include <string_view>
#include <vector>

#include "search/book_search.h"

namespace viewer {

// Where the built-in pages' links lead and what their search box asks (texts that the caller
// keeps while the page is made).
struct SearchPageLinks {
  std::string_view pageRoot;    // put before an entry's encoded name to link to its page
  std::string_view formAction;  // the address the search box sends "q=<query>" to; empty: no box
};

// The results of `outcome` (for the reader's query `query`, UTF-8) among `pages`: how many
// pages were found, then one item per result (at most `shown`) with the page's title as a
// link, its name and its snippet with the matches in bold; the damaged entries that were
// skipped are named at the end.
std::string SearchResultsHtml(std::string_view query, const search::SearchOutcome& outcome,
                              const std::vector<search::BookPage>& pages, std::size_t shown,
                              const SearchPageLinks& links);

// The contents: every page of `pages` (in book order) as a link by its title, under the
// heading of its folder, the folders in the order of their first page; the damaged entries
// in `skipped` are named at the end.
std::string ContentsHtml(std::string_view bookTitle, const std::vector<search::BookPage>& pages,
                         const std::vector<search::SkippedEntry>& skipped, const SearchPageLinks& links);

}  // namespace viewer
