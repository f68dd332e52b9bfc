#include "search/book_search.h"

#include <algorithm>
#include <utility>

#include "search/page_text.h"
#include "search/text_folding.h"
#include "search/word_sketch.h"

namespace search {

// The first reading as ordered work: pages read on any thread, each thread with decoder tables
// of its own (the first the search's), and added in book order.
class BookSearch::PageReading final : public platform::IOrderedWork {
 public:
  PageReading(BookSearch& search, std::vector<std::size_t> entries, package::JobTables& tables)
      : search_(search), entries_(std::move(entries)), reads_(entries_.size()), tables_(tables) {}

  void Make(std::size_t item, unsigned job) override {
    PageRead& read = reads_[item];
    std::string text;
    read.read =
        search_.ReadText(entries_[item], job == 0 ? search_.tables_ : tables_[job - 1], text, read.title, read.problem);
    if (!read.read) return;
    read.state.foldedTitle = FoldText(read.title);
    read.state.foldedText = FoldText(text);
    read.state.sketch = SketchWords(read.state.foldedText);
  }
  void Take(std::size_t item) override {
    search_.AddPage(entries_[item], reads_[item]);
    reads_[item] = PageRead();
  }
  std::int64_t Cost(std::size_t item) const override { return search_.layout_.entries[entries_[item]].PayloadLength; }

 private:
  BookSearch& search_;
  const std::vector<std::size_t> entries_;
  std::vector<PageRead> reads_;
  package::JobTables& tables_;  // of the jobs after the first
};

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

bool BookSearch::ReadText(std::size_t entry, compression::LzhDecoderTables& tables, std::string& text,
                          std::string& title, std::string& problem) const {
  package::ExpandedFile file;
  package::LeafbookProblem damage;
  if (!package::ExpandEntry(source_, layout_, entry, tables, file, damage)) {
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
  std::vector<std::size_t> entries;
  for (std::size_t entry = 0; entry < names_.size() && entry < layout_.entries.size(); ++entry)
    if (!names_[entry].empty() && PageKindOf(names_[entry]) != PageKind::Other) entries.push_back(entry);
  // On the calling thread alone when there is no memory for more tables.
  package::JobTables tables(runner_ != nullptr ? runner_->Jobs() - 1 : 0);
  platform::InPlaceRunner inPlace;
  platform::IWorkRunner& runner = runner_ != nullptr && tables.Made() ? *runner_ : inPlace;
  const std::size_t count = entries.size();
  PageReading reading(*this, std::move(entries), tables);
  runner.Run(count, reading);
  MarkCopies();
}

void BookSearch::AddPage(std::size_t entry, PageRead& read) {
  if (!read.read) {
    skipped_.push_back({names_[entry], read.problem});
    return;
  }
  // Both made in place, which takes less code in the viewer stub than moving them in.
  PageState& state = states_.emplace_back();
  state.foldedTitle = std::move(read.state.foldedTitle);
  state.textLength = read.state.foldedText.size();
  state.sketch = read.state.sketch;
  state.html = PageKindOf(names_[entry]) == PageKind::Html;
  textBytes_ += state.textLength;
  if (keptBytes_ + state.textLength <= textLimit_) {
    keptBytes_ += state.textLength;
    state.foldedText = std::move(read.state.foldedText);
    state.kept = true;
  }
  BookPage& page = pages_.emplace_back();
  page.entry = entry;
  page.name = names_[entry];
  page.title = std::move(read.title);
}

void BookSearch::MarkCopies() {
  for (PageState& copy : states_) {
    if (copy.html) continue;
    for (const PageState& page : states_)
      copy.copy = copy.copy || (page.html && HoldsInSubstance(copy.sketch, page.sketch));
  }
}

bool BookSearch::FoldedText(std::size_t index, std::string& expanded, std::string_view& folded,
                            std::vector<SkippedEntry>& skipped) {
  const PageState& state = states_[index];
  if (!state.kept) {
    std::string title;
    std::string problem;
    // Read well a moment ago; should the source fail now, the page is named as skipped.
    if (!ReadText(pages_[index].entry, tables_, expanded, title, problem)) {
      skipped.push_back({pages_[index].name, problem});
      return false;
    }
    expanded = FoldText(expanded);
  }
  folded = state.kept ? std::string_view(state.foldedText) : std::string_view(expanded);
  return true;
}

SearchOutcome BookSearch::Search(std::string_view query, std::size_t snippets) {
  const bool firstRead = !read_;
  ReadPages();
  // Copy-constructed, which takes less code in the viewer stub than assigning.
  SearchOutcome outcome{ParseQuery(query), {}, 0, {}, skipped_, {}};
  outcome.stats.pages = pages_.size();
  outcome.stats.textBytes = textBytes_;
  outcome.stats.keptBytes = keptBytes_;
  const std::size_t terms = outcome.query.terms.size();
  if (terms == 0) return outcome;

  // Every page's matches of every term, for the terms' weights; those of the pages that hold
  // every term, for their ranks: per page found its index, then each term's matches in its
  // title and text (pairs, which the viewer stub has code for already).
  std::vector<std::size_t> pagesWithTerm(terms);
  std::vector<TermMatches> matches(terms);
  std::vector<std::pair<std::size_t, std::size_t>> found;
  std::size_t searched = 0;
  for (std::size_t index = 0; index < pages_.size(); ++index) {
    const PageState& state = states_[index];
    if (state.kept) ++outcome.stats.keptPages;
    if (state.copy) continue;
    if (!state.kept) ++outcome.stats.pagesExpanded;
    std::string expanded;
    std::string_view folded;
    if (!FoldedText(index, expanded, folded, outcome.skipped)) continue;
    ++searched;
    bool all = true;
    for (std::size_t term = 0; term < terms; ++term) {
      matches[term].inTitle = CountTerm(state.foldedTitle, outcome.query.terms[term]);
      matches[term].inText = CountTerm(folded, outcome.query.terms[term]);
      const bool holds = matches[term].inTitle + matches[term].inText > 0;
      all = all && holds;
      if (holds) ++pagesWithTerm[term];
    }
    if (!all) continue;
    found.emplace_back(index, 0);
    for (const TermMatches& match : matches) found.emplace_back(match.inTitle, match.inText);
  }
  if (firstRead) outcome.stats.pagesExpanded += pages_.size();

  outcome.termWeights = std::vector<double>(terms);
  for (std::size_t term = 0; term < terms; ++term)
    outcome.termWeights[term] = TermWeight(searched, pagesWithTerm[term]);
  outcome.averageTextLength = pages_.empty() ? 0 : static_cast<double>(textBytes_) / static_cast<double>(pages_.size());

  // Best rank first, equal ranks in book order: the pairs' plain order, heap-sorted as the
  // snippets' marks are (one sort in the viewer stub, smaller than std::sort's).
  const std::size_t stride = terms + 1;
  std::vector<std::pair<std::size_t, std::size_t>> ranked(found.size() / stride);  // RankKey, place in `found`
  for (std::size_t at = 0; at < ranked.size(); ++at) {
    double score = 0;
    const TitleMatch title = RankFound(outcome, &found[at * stride], score);
    ranked[at] = {RankKey(title, score), at * stride};
  }
  std::make_heap(ranked.begin(), ranked.end());
  std::sort_heap(ranked.begin(), ranked.end());
  // Made at their full number at once, which takes less code in the viewer stub than adding
  // them one by one; the first `snippets` get their snippet.
  outcome.results = std::vector<SearchResult>(ranked.size());
  for (std::size_t rank = 0; rank < ranked.size(); ++rank) {
    SearchResult& result = outcome.results[rank];
    const std::pair<std::size_t, std::size_t>* place = &found[ranked[rank].second];
    result.page = place->first;
    result.title = RankFound(outcome, place, result.score);
    if (rank >= snippets) continue;
    std::string text;
    std::string title;
    std::string problem;
    if (ReadText(pages_[result.page].entry, tables_, text, title, problem))
      result.snippet = MakeSnippet(text, outcome.query);
  }
  return outcome;
}

TitleMatch BookSearch::RankFound(const SearchOutcome& outcome, const std::pair<std::size_t, std::size_t>* found,
                                 double& score) const {
  const PageState& state = states_[found->first];
  bool allInTitle = true;
  score = 0;
  for (std::size_t term = 0; term < outcome.termWeights.size(); ++term) {
    const TermMatches matches{found[term + 1].first, found[term + 1].second};
    allInTitle = allInTitle && matches.inTitle > 0;
    score += TermScore(matches, outcome.termWeights[term], state.textLength, outcome.averageTextLength);
  }
  return MatchTitle(state.foldedTitle, outcome.query, allInTitle);
}

ResultExplanation BookSearch::Explain(const SearchOutcome& outcome, const SearchResult& result) {
  ResultExplanation explanation;
  std::string expanded;
  std::string_view folded;
  std::vector<SkippedEntry> skipped;
  if (!FoldedText(result.page, expanded, folded, skipped)) return explanation;
  const PageState& state = states_[result.page];
  explanation.textLength = state.textLength;
  for (std::size_t term = 0; term < outcome.query.terms.size(); ++term) {
    const TermMatches& matches = explanation.matches.emplace_back(TermMatches{
        CountTerm(state.foldedTitle, outcome.query.terms[term]), CountTerm(folded, outcome.query.terms[term])});
    explanation.termScores.push_back(
        TermScore(matches, outcome.termWeights[term], state.textLength, outcome.averageTextLength));
  }
  return explanation;
}

}  // namespace search
