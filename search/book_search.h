#pragma once
// Book-wide search, shared by the viewer and the `leafbook` tool. The book itself is searched
// when the reader asks, with no index stored in it: the first search (or the contents) expands
// every page once, keeps each page's title and, up to a memory limit, its folded text; later
// searches read the kept text, and expand the pages beyond the limit again. The first reading
// may run on several threads (a runner of the caller's), with the same outcome for every number
// of them. A damaged entry is skipped and named, never ending the search. Pages are ranked as
// search/ranking.h says; a plain-text page whose text is in substance an HTML page's (at least
// half of its runs of three words in the page: search/word_sketch.h) is that page's copy and left
// out of the results. Reports failures through return values only: the viewer stub, which
// carries this code, is built without exceptions.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compression/lzh_decoder.h"
#include "package/leafbook_layout.h"
#include "platform/work_runner.h"
#include "search/query.h"
#include "search/ranking.h"
#include "search/snippet.h"
#include "search/word_sketch.h"

namespace search {

// The folded text kept between searches, in bytes, unless the caller says otherwise.
inline constexpr std::size_t kDefaultTextLimit = 64u * 1024 * 1024;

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
  std::size_t page = 0;  // index into Pages()
  TitleMatch title = TitleMatch::None;
  double score = 0;  // the BM25 score (ranking.h), which orders results of the same TitleMatch
  Snippet snippet;   // filled for the first results only (see Search)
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
  std::vector<double> termWeights;    // each term's weight (ranking.h), in the query's order
  double averageTextLength = 0;       // of the pages' folded text, in bytes
  std::vector<SearchResult> results;  // best first; equal ranks in book order
  std::vector<SkippedEntry> skipped;  // damaged entries, left out of the search
  SearchStats stats;
};

// Why a result ranks where it does: its matches of each term (in the query's order) and their
// parts of the score.
struct ResultExplanation {
  std::vector<TermMatches> matches;
  std::vector<double> termScores;
  std::size_t textLength = 0;  // the page's folded text, in bytes
};

class BookSearch {
 public:
  // Searches the book whose layout is `layout`, reading payloads from `source` (both outlive
  // this object). `names` holds each entry's name below the common folder, in entry order, an
  // empty one for an entry that cannot be asked for; only ".htm", ".html" and ".txt" entries
  // are pages. Nothing is read until the first search or Pages().
  BookSearch(package::IByteSource& source, const package::LeafbookLayout& layout, std::vector<std::string> names,
             std::size_t textLimit = kDefaultTextLimit);

  // Reads the pages on the threads of `runner` (which must outlive this object) instead of
  // the calling thread alone; the source must then allow reading from several threads.
  void ReadWith(platform::IWorkRunner& runner) { runner_ = &runner; }

  // Every page in book order with its title; the damaged ones are in Skipped().
  const std::vector<BookPage>& Pages();
  const std::vector<SkippedEntry>& Skipped();

  // The pages that hold every term of `query`, ranked; the first `snippets` results carry a
  // snippet (their pages are expanded once more for it). No results for a query without terms.
  SearchOutcome Search(std::string_view query, std::size_t snippets);

  // The score's parts of `result`, one of `outcome`'s results. Empty when its page can no
  // longer be read.
  ResultExplanation Explain(const SearchOutcome& outcome, const SearchResult& result);

 private:
  struct PageState {
    std::string foldedTitle;
    std::string foldedText;  // kept only while under the limit
    std::size_t textLength = 0;
    WordSketch sketch;  // of its folded text, to tell a copy of a page
    bool html = false;
    bool kept = false;
    bool copy = false;  // a plain-text copy of an HTML page
  };
  // A page as a reading thread hands it over.
  struct PageRead {
    bool read = false;
    std::string title;
    std::string problem;  // when not read
    PageState state;
  };
  class PageReading;

  void ReadPages();
  // Adds entry `entry`'s page in book order, keeping its text while under the limit.
  void AddPage(std::size_t entry, PageRead& read);
  void MarkCopies();
  // The title's match and the score (into `score`) of a page that holds every term of the
  // query: `found` points at its index in the pages, followed by its matches of each term.
  TitleMatch RankFound(const SearchOutcome& outcome, const std::pair<std::size_t, std::size_t>* found,
                       double& score) const;
  // The page text of entry `entry`, expanded with `tables`, or false with the problem in
  // `problem`. May run on several threads at once.
  bool ReadText(std::size_t entry, compression::LzhDecoderTables& tables, std::string& text, std::string& title,
                std::string& problem) const;
  // The folded text of page `index`: the kept one, else expanded again into `expanded`. False
  // (the page named in `skipped`) when it cannot be read.
  bool FoldedText(std::size_t index, std::string& expanded, std::string_view& folded,
                  std::vector<SkippedEntry>& skipped);

  package::IByteSource& source_;
  const package::LeafbookLayout& layout_;
  std::vector<std::string> names_;
  std::size_t textLimit_;
  compression::LzhDecoderTables tables_;
  platform::IWorkRunner* runner_ = nullptr;
  bool read_ = false;
  std::vector<BookPage> pages_;
  std::vector<PageState> states_;
  std::vector<SkippedEntry> skipped_;
  std::size_t keptBytes_ = 0;
  std::size_t textBytes_ = 0;
};

}  // namespace search
