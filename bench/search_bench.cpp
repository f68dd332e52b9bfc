// Benchmark of book-wide search on a generated book.
//
//   search_bench [MB of HTML] [pages]      (defaults: 20, 2000)
//
// It writes, in memory, a Leafbook of `pages` HTML pages of words drawn from a vocabulary of
// 5,000 made-up words with a few common ones, `MB` megabytes in all, and prints:
//   - the time of the first search (every page expanded, read and folded) on one thread and
//     on two, then of later searches for a common word, a rare word, a phrase and two words;
//   - the same with the text kept between searches limited to a quarter of the book's text,
//     so that the rest is expanded again per search;
//   - the text kept, the book's folded text and this process's peak memory.
// Every figure is measured in this run; nothing is asserted.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ordered_jobs.h"
#include "search/book_search.h"
#include "tests/support/leafbook_bytes.h"
#include "viewer/entry_names.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> Vocabulary() {
  std::mt19937 random(7);
  const char* syllables[] = {"ka", "lo", "mi", "ren", "sto", "va", "bri", "del", "qu", "or", "tan", "wes", "zu", "fe"};
  std::vector<std::string> words = {"the", "harbour", "walk", "old", "town", "pier", "boats", "and", "of", "to"};
  while (words.size() < 5000) {
    std::string word;
    const int parts = 2 + static_cast<int>(random() % 3);
    for (int i = 0; i < parts; ++i) word += syllables[random() % (sizeof syllables / sizeof *syllables)];
    words.push_back(word);
  }
  words.emplace_back("lighthouse");  // the rare word: on one page only (see Page)
  return words;
}

std::string Page(std::size_t index, std::size_t bytes, const std::vector<std::string>& words, std::mt19937& random) {
  std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Page " + std::to_string(index) + " " +
                     words[10 + index % 4990] + "</title><style>p{margin:0}</style></head><body><h1>Page " +
                     std::to_string(index) + "</h1>\n";
  std::geometric_distribution<std::size_t> skewed(0.02);
  while (html.size() < bytes) {
    html += "<p class=\"text\">";
    for (int word = 0; word < 40; ++word) {
      const std::size_t pick = std::min<std::size_t>(skewed(random), words.size() - 2);
      html += (word % 9 == 4 ? "<b>" + words[pick] + "</b>" : words[pick]) + (word % 13 == 12 ? ". " : " ");
    }
    html += "caf&eacute;</p>\n";
  }
  if (index == 1234) html += "<p>The lighthouse.</p>";
  return html + "</body></html>\n";
}

double Megabytes(std::size_t bytes) { return static_cast<double>(bytes) / 1048576.0; }

long PeakMegabytes() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// This thread's processor time: on a shared machine it says more than the clock.
double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The first search on `jobs` threads.
void FirstSearch(package::IByteSource& source, const package::LeafbookLayout& layout,
                 const std::vector<std::string>& names, std::size_t limit, unsigned jobs) {
  platform::ThreadedRunner runner(jobs);
  search::BookSearch engine(source, layout, names, limit);
  engine.ReadWith(runner);
  const auto start = Clock::now();
  const search::SearchOutcome outcome = engine.Search("harbour", 20);
  std::printf(
      "  first search \"harbour\", %u job%s: %8.3f s, %zu pages found, %zu pages, %.1f MB folded text, "
      "%.1f MB kept\n",
      jobs, jobs == 1 ? "" : "s", Seconds(start), outcome.results.size(), outcome.stats.pages,
      Megabytes(outcome.stats.textBytes), Megabytes(outcome.stats.keptBytes));
}

// Runs the searches and returns the book's folded text in bytes.
std::size_t Run(const char* label, package::IByteSource& source, const package::LeafbookLayout& layout,
                const std::vector<std::string>& names, std::size_t limit) {
  std::printf("%s\n", label);
  FirstSearch(source, layout, names, limit, 2);
  search::BookSearch engine(source, layout, names, limit);
  auto start = Clock::now();
  double processor = ProcessorSeconds();
  search::SearchOutcome outcome = engine.Search("harbour", 20);
  std::printf("  first search \"harbour\", 1 job:  %8.3f s (%.3f s of processor)\n", Seconds(start),
              ProcessorSeconds() - processor);
  for (const char* query : {"the", "lighthouse", "\"old town\"", "pier boats", "cafe"}) {
    start = Clock::now();
    processor = ProcessorSeconds();
    outcome = engine.Search(query, 20);
    std::printf("  later search %-12s %8.3f s (%.3f s of processor), %zu pages found, %zu pages expanded again\n",
                query, Seconds(start), ProcessorSeconds() - processor, outcome.results.size(),
                outcome.stats.pagesExpanded);
  }
  return outcome.stats.textBytes;
}

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 20.0;
  const std::size_t pages = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 2000;
  const auto pageBytes = static_cast<std::size_t>(megabytes * 1048576.0 / static_cast<double>(pages));
  const std::vector<std::string> words = Vocabulary();
  std::mt19937 random(42);

  auto start = Clock::now();
  BookSpec spec;
  std::size_t htmlBytes = 0;
  for (std::size_t index = 0; index < pages; ++index) {
    std::string page = Page(index, pageBytes, words, random);
    htmlBytes += page.size();
    spec.files.emplace_back("C:\\Book\\part" + std::to_string(index / 100) + "\\page" + std::to_string(index) + ".htm",
                            Bytes(page.begin(), page.end()));
  }
  MemoryBytes source(ComposeLeafbook(spec));
  spec.files.clear();
  spec.files.shrink_to_fit();
  std::printf("book: %zu pages, %.1f MB of HTML, %.1f MB packed (made in %.1f s)\n", pages, Megabytes(htmlBytes),
              static_cast<double>(source.Size()) / 1048576.0, Seconds(start));

  package::LeafbookLayout layout;
  package::LeafbookProblem problem;
  if (!package::ReadLeafbookLayout(source, layout, problem)) {
    std::printf("the generated book cannot be read: %s\n", problem.what.c_str());
    return 1;
  }
  const std::vector<std::string> names = viewer::EntryNames(package::EntryPaths(layout)).All();
  const long before = PeakMegabytes();

  const std::size_t textBytes = Run("text kept up to 64 MB:", source, layout, names, search::kDefaultTextLimit);
  const long afterKept = PeakMegabytes();
  Run("text kept up to a quarter of the book's text:", source, layout, names, textBytes / 4);
  std::printf("peak memory: %ld MB with the book in memory, %ld MB after the searches\n", before, afterKept);
  return 0;
}
