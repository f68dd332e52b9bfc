// Benchmark of the search's ranking on a real site: how often a page's own name, asked for as it
// stands in its title, finds that page first.
//
//   title_rank_bench FOLDER [jobs]      (FOLDER: a site, such as a generated documentation)
//
// It packs every .htm, .html and .txt file below FOLDER (sorted by path) into a Leafbook in
// memory and prints:
//   - the time of the first search on one thread and on `jobs` threads (default 2);
//   - for every HTML page whose title's name (search::TitleName: the title up to " — ", " - ",
//     " | " or "(") no other page's title shares, whether a search for that name ranks the
//     page first, with today's ranking and with the former one (a title match counting ten
//     text matches, equal pages in book order), and the pages missed.
// Every figure is measured in this run; nothing is asserted.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/ordered_jobs.h"
#include "search/book_search.h"
#include "search/page_text.h"
#include "search/text_folding.h"
#include "tests/support/leafbook_bytes.h"
#include "tests/support/temp_dir.h"
#include "viewer/entry_names.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Where page `page` ranks among `outcome`'s results (1 for the first), with today's ranking and
// with the former one; 0 when it is not found.
struct Ranks {
  std::size_t now = 0;
  std::size_t before = 0;
};

Ranks RanksOf(search::BookSearch& engine, const search::SearchOutcome& outcome, std::size_t page) {
  Ranks ranks;
  std::vector<std::pair<std::size_t, std::size_t>> former;  // minus the former score, page
  for (std::size_t rank = 0; rank < outcome.results.size(); ++rank) {
    const search::SearchResult& result = outcome.results[rank];
    if (result.page == page) ranks.now = rank + 1;
    std::size_t score = 0;
    for (const search::TermMatches& matches : engine.Explain(outcome, result).matches)
      score += 10 * matches.inTitle + matches.inText;
    former.emplace_back(SIZE_MAX - score, result.page);
  }
  std::sort(former.begin(), former.end());
  for (std::size_t rank = 0; rank < former.size(); ++rank)
    if (former[rank].second == page) ranks.before = rank + 1;
  return ranks;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: title_rank_bench FOLDER [jobs]\n");
    return 2;
  }
  const fs::path folder = argv[1];
  const unsigned jobs = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 2;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && search::PageKindOf(entry.path().string()) != search::PageKind::Other)
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  BookSpec spec;
  std::size_t bytes = 0;
  for (const fs::path& file : files) {
    std::string path = "C:\\Book\\" + fs::relative(file, folder).string();
    std::replace(path.begin(), path.end(), '/', '\\');
    spec.files.emplace_back(path, ReadFileBytes(file));
    bytes += spec.files.back().second.size();
  }
  MemoryBytes source(ComposeLeafbook(spec));
  spec.files.clear();
  std::printf("book: %zu pages, %.1f MB\n", files.size(), static_cast<double>(bytes) / 1048576.0);
  package::LeafbookLayout layout;
  package::LeafbookProblem problem;
  if (!package::ReadLeafbookLayout(source, layout, problem)) {
    std::printf("the book cannot be read: %s\n", problem.what.c_str());
    return 1;
  }
  const std::vector<std::string> names = viewer::EntryNames(package::EntryPaths(layout)).All();

  for (const unsigned threads : {1u, jobs}) {
    platform::ThreadedRunner runner(threads);
    search::BookSearch engine(source, layout, names);
    engine.ReadWith(runner);
    const auto start = Clock::now();
    engine.Pages();
    std::printf("first reading of the pages, %u job%s: %.3f s\n", threads, threads == 1 ? "" : "s", Seconds(start));
  }

  search::BookSearch engine(source, layout, names);
  const std::vector<search::BookPage>& pages = engine.Pages();
  std::map<std::string, std::size_t> titles;  // a title's name, how many pages have it
  std::vector<std::string> pageNames(pages.size());
  for (std::size_t page = 0; page < pages.size(); ++page) {
    if (search::PageKindOf(pages[page].name) != search::PageKind::Html) continue;
    pageNames[page] = std::string(search::TitleName(search::FoldText(pages[page].title)));
    if (!pageNames[page].empty() && pageNames[page].find('"') == std::string::npos) ++titles[pageNames[page]];
  }
  std::size_t asked = 0, firstNow = 0, firstBefore = 0, misses = 0;
  const auto start = Clock::now();
  for (std::size_t page = 0; page < pages.size(); ++page) {
    const auto title = titles.find(pageNames[page]);
    if (title == titles.end() || title->second != 1) continue;
    const search::SearchOutcome outcome = engine.Search(pageNames[page], 0);
    const Ranks ranks = RanksOf(engine, outcome, page);
    ++asked;
    firstNow += ranks.now == 1 ? 1 : 0;
    firstBefore += ranks.before == 1 ? 1 : 0;
    if (ranks.now != 1 && misses++ < 20)
      std::printf("  missed: \"%s\" (%s) ranks %zu, behind %s\n", pageNames[page].c_str(), pages[page].name.c_str(),
                  ranks.now, outcome.results.empty() ? "-" : pages[outcome.results[0].page].name.c_str());
  }
  std::printf("%zu queries of a page's unique title name (%.1f s): first now %zu (%.1f %%), formerly %zu (%.1f %%)\n",
              asked, Seconds(start), firstNow, 100.0 * static_cast<double>(firstNow) / static_cast<double>(asked),
              firstBefore, 100.0 * static_cast<double>(firstBefore) / static_cast<double>(asked));
  return 0;
}
