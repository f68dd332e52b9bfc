#include "search/book_search.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "search/page_text.h"
#include "search/text_folding.h"

namespace search {

BookSearch::BookSearch(package::IByteSource& source, const package::LeafbookLayout& layout,
                       std::vector<std::string> names, std::size_t textLimit)
    : source_(source), layout_(layout), names_(std::move(names)), textLimit_(textLimit) {}

const std::vector<BookPage>& BookSearch::Pages() {
  ReadPages();
  return pages_;
}

const std::vector<SkippedEntry>& BookSearch::Skipped() {
  ReadPages();
  return skipped_;
}

bool BookSearch::ReadText(std::size_t entry, std::string& text, std::string& title, std::string& problem) {
  package::ExpandedFile file;
  package::LeafbookProblem damage;
  if (!package::ExpandEntry(source_, layout_, entry, tables_, file, damage)) {
    problem = damage.what;
    return false;
  }
  const PageKind kind = PageKindOf(names_[entry]);
  PageText extracted = ExtractPageText(
      PageUtf8(std::string_view(reinterpret_cast<const char*>(file.bytes.get()), static_cast<std::size_t>(file.size)),
               kind),
      kind);
  title = PageTitle(extracted, names_[entry]);
  text = std::move(extracted.text);
  return true;
}

void BookSearch::ReadPages() {
  if (read_) return;
  read_ = true;
  for (std::size_t entry = 0; entry < names_.size() && entry < layout_.entries.size(); ++entry) {
    if (names_[entry].empty() || PageKindOf(names_[entry]) == PageKind::Other) continue;
    std::string text;
    std::string title;
    std::string problem;
    if (!ReadText(entry, text, title, problem)) {
      skipped_.push_back({names_[entry], problem});
      continue;
    }
    // Both made in place, which takes less code in the viewer stub than moving them in.
    PageState& state = states_.emplace_back();
    state.foldedTitle = FoldText(title);
    std::string folded = FoldText(text);
    textBytes_ += folded.size();
    if (keptBytes_ + folded.size() <= textLimit_) {
      keptBytes_ += folded.size();
      state.foldedText = std::move(folded);
      state.kept = true;
    }
    BookPage& page = pages_.emplace_back();
    page.entry = entry;
    page.name = names_[entry];
    page.title = std::move(title);
  }
}

SearchOutcome BookSearch::Search(std::string_view query, std::size_t snippets) {
  const bool firstRead = !read_;
  ReadPages();
  // Copy-constructed, which takes less code in the viewer stub than assigning.
  SearchOutcome outcome{ParseQuery(query), {}, skipped_, {}};
  outcome.stats.pages = pages_.size();
  outcome.stats.textBytes = textBytes_;
  outcome.stats.keptBytes = keptBytes_;
  if (outcome.query.terms.empty()) return outcome;

  std::vector<std::pair<std::size_t, std::size_t>> ranked;  // SIZE_MAX - score, page
  for (std::size_t index = 0; index < pages_.size(); ++index) {
    const PageState& state = states_[index];
    if (state.kept) ++outcome.stats.keptPages;
    std::string expanded;
    if (!state.kept) {
      std::string title;
      std::string problem;
      ++outcome.stats.pagesExpanded;
      // Read well a moment ago; should the source fail now, the page is named as skipped.
      if (!ReadText(pages_[index].entry, expanded, title, problem)) {
        outcome.skipped.push_back({pages_[index].name, problem});
        continue;
      }
      expanded = FoldText(expanded);
    }
    const std::string_view folded = state.kept ? std::string_view(state.foldedText) : std::string_view(expanded);
    std::size_t score = 0;
    bool all = true;
    for (const std::string& term : outcome.query.terms) {
      const std::size_t inTitle = CountTerm(state.foldedTitle, term);
      const std::size_t inText = CountTerm(folded, term);
      if (inTitle == 0 && inText == 0) {
        all = false;
        break;
      }
      score += inTitle * kTitleWeight + inText;
    }
    // Best score first, equal scores in book order: the pairs' plain order, heap-sorted as the
    // snippets' marks are (one sort in the viewer stub, smaller than std::sort's).
    if (all) ranked.emplace_back(SIZE_MAX - score, index);
  }
  if (firstRead) outcome.stats.pagesExpanded += pages_.size();
  std::make_heap(ranked.begin(), ranked.end());
  std::sort_heap(ranked.begin(), ranked.end());
  // Made at their full number at once, which takes less code in the viewer stub than adding
  // them one by one; the first `snippets` get their snippet.
  outcome.results = std::vector<SearchResult>(ranked.size());
  for (std::size_t rank = 0; rank < ranked.size(); ++rank) {
    const auto& [inverseScore, index] = ranked[rank];
    SearchResult& result = outcome.results[rank];
    result.page = index;
    result.score = SIZE_MAX - inverseScore;
    if (rank >= snippets) continue;
    std::string text;
    std::string title;
    std::string problem;
    if (ReadText(pages_[result.page].entry, text, title, problem)) result.snippet = MakeSnippet(text, outcome.query);
  }
  return outcome;
}

}  // namespace search
