// Feeds the search path with hostile pages and queries: the input is split at its first NUL
// into a query and a page, which is read as HTML and as plain text, searched, cut into a
// snippet and shown on the built-in pages, alone and packed in a small Leafbook. Nothing may
// crash, read out of bounds or loop; every text that comes out must be valid UTF-8.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/utf8.h"
#include "search/book_search.h"
#include "search/page_text.h"
#include "search/text_folding.h"
#include "tests/support/leafbook_bytes.h"
#include "viewer/entry_names.h"
#include "viewer/search_pages.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void SearchPage(std::string_view page, std::string_view query, search::PageKind kind) {
  const search::PageText text = search::ExtractPageText(search::PageUtf8(page, kind), kind);
  Check(platform::IsValidUtf8(text.text) && platform::IsValidUtf8(text.title));
  const search::Query parsed = search::ParseQuery(query);
  for (const std::string& term : parsed.terms) {
    Check(!term.empty() && platform::IsValidUtf8(term));
    search::CountTerm(search::FoldText(text.text), term);
  }
  for (const search::SnippetPart& part : search::MakeSnippet(text.text, parsed))
    Check(platform::IsValidUtf8(part.text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view query =
      split == std::string_view::npos ? std::string_view("a \"b c\"") : input.substr(0, split);
  const std::string_view page = split == std::string_view::npos ? input : input.substr(split + 1);
  SearchPage(page, query, search::PageKind::Html);
  SearchPage(page, query, search::PageKind::PlainText);

  MemoryBytes source(CraftLeafbook({{"C:\\B\\p.htm", std::string(page)}, {"C:\\B\\q.txt", std::string(page)}}));
  package::LeafbookLayout layout;
  package::LeafbookProblem problem;
  Check(package::ReadLeafbookLayout(source, layout, problem));
  search::BookSearch engine(source, layout, viewer::EntryNames(package::EntryPaths(layout)).All(), 16);
  const search::SearchOutcome outcome = engine.Search(query, 2);
  const viewer::SearchPageLinks links{"leafbook://book/", "leafbook://book/:search"};
  Check(platform::IsValidUtf8(viewer::SearchResultsHtml("q", outcome, engine.Pages(), 2, links)));
  Check(platform::IsValidUtf8(viewer::ContentsHtml("", engine.Pages(), engine.Skipped(), links)));
  return 0;
}
