#pragma once
// Book-wide search, shared by the viewer and the `leafbook` tool. The book itself is searched
// when the reader asks, with no index stored in it: the first search (or the contents) expands
// every page once, keeps each page's title and, up to a memory limit, its folded text; later
// searches read the kept text, and expand the pages beyond the limit again. A damaged entry is
// skipped and named, never ending the search. Reports failures through return values only:
// the viewer stub, which carries this code, is built without exceptions.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "compression/lzh_decoder.h"
#include "package/leafbook_layout.h"
#include "search/query.h"
#include "search/snippet.h"

namespace search {

// The folded text kept between searches, in bytes, unless the caller says otherwise.
inline constexpr std::size_t kDefaultTextLimit = 64u * 1024 * 1024;
// A match in a page's title weighs as much as this many matches in its text.
inline constexpr std::size_t kTitleWeight = 10;

struct BookPage {
  std::size_t entry = 0;  // the entry's index in the book
  std::string name;       // its name below the entries' common folder ('/' between folders)
  std::string title;      // UTF-8: <title>, else the first heading, else the file name
};

struct SkippedEntry {
  std::string name;
  std::string problem;  // what is wrong with its data
};

struct SearchResult {
  std::size_t page = 0;   // index into Pages()
  std::size_t score = 0;  // title matches times kTitleWeight, plus text matches
  Snippet snippet;        // filled for the first results only (see Search)
};

struct SearchStats {
  std::size_t pages = 0;          // pages searched
  std::size_t pagesExpanded = 0;  // of them expanded by this search (the others' text was kept)
  std::size_t keptPages = 0;      // pages whose text is kept between searches
  std::size_t keptBytes = 0;      // the bytes of that text
  std::size_t textBytes = 0;      // the folded text of all pages
};

struct SearchOutcome {
  Query query;
  std::vector<SearchResult> results;  // best first; equal scores in book order
  std::vector<SkippedEntry> skipped;  // damaged entries, left out of the search
  SearchStats stats;
};

class BookSearch {
 public:
  // Searches the book whose layout is `layout`, reading payloads from `source` (both outlive
  // this object). `names` holds each entry's name below the common folder, in entry order, an
  // empty one for an entry that cannot be asked for; only ".htm", ".html" and ".txt" entries
  // are pages. Nothing is read until the first search or Pages().
  BookSearch(package::IByteSource& source, const package::LeafbookLayout& layout, std::vector<std::string> names,
             std::size_t textLimit = kDefaultTextLimit);

  // Every page in book order with its title; the damaged ones are in Skipped().
  const std::vector<BookPage>& Pages();
  const std::vector<SkippedEntry>& Skipped();

  // The pages that hold every term of `query`, ranked; the first `snippets` results carry a
  // snippet (their pages are expanded once more for it). No results for a query without terms.
  SearchOutcome Search(std::string_view query, std::size_t snippets);

 private:
  struct PageState {
    std::string foldedTitle;
    std::string foldedText;  // kept only while under the limit
    bool kept = false;
  };

  void ReadPages();
  // The page text of entry `entry`, or false with the problem in `problem`.
  bool ReadText(std::size_t entry, std::string& text, std::string& title, std::string& problem);

  package::IByteSource& source_;
  const package::LeafbookLayout& layout_;
  std::vector<std::string> names_;
  std::size_t textLimit_;
  compression::LzhDecoderTables tables_;
  bool read_ = false;
  std::vector<BookPage> pages_;
  std::vector<PageState> states_;
  std::vector<SkippedEntry> skipped_;
  std::size_t keptBytes_ = 0;
  std::size_t textBytes_ = 0;
};

}  // namespace search
