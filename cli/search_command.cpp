// leafbook search: the viewer's book-wide search on the command line, the book read on as many
// threads as --jobs says.

#include <chrono>
#include <climits>
#include <cstdio>
#include <string>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/usage.h"
#include "package/leafbook_reader.h"
#include "platform/ordered_jobs.h"
#include "platform/visible_text.h"
#include "search/book_search.h"
#include "viewer/entry_names.h"

namespace cli {

namespace {

constexpr std::size_t kDefaultLimit = 10;
constexpr const char* kBoldOn = "\x1b[1m";
constexpr const char* kBoldOff = "\x1b[0m";

// --limit N: at least 1.
std::size_t LimitOption(const Arguments& arguments) {
  return arguments.Number("--limit", 1, ULONG_MAX, "--limit takes a number of at least 1").value_or(kDefaultLimit);
}

std::string Megabytes(std::size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

// The snippet with its matches in bold on a terminal, else between [ and ]; every part shown
// through VisibleText, so that no text from the book can steer the terminal.
std::string ShownSnippet(const search::Snippet& snippet, bool bold) {
  std::string shown;
  for (const search::SnippetPart& part : snippet) {
    if (part.marked)
      shown += (bold ? kBoldOn : "[") + platform::VisibleText(part.text) + (bold ? kBoldOff : "]");
    else
      shown += platform::VisibleText(part.text);
  }
  return shown;
}

const char* TitleMatchText(search::TitleMatch match) {
  switch (match) {
    case search::TitleMatch::Exact:
      return "the title is the query";
    case search::TitleMatch::AllTerms:
      return "the title holds every term";
    case search::TitleMatch::None:
      break;
  }
  return "found in the text";
}

// Why the result ranks where it does: its title's match, its score and each term's part.
std::string ExplainedResult(search::BookSearch& engine, const search::SearchOutcome& outcome,
                            const search::SearchResult& result) {
  const search::ResultExplanation explanation = engine.Explain(outcome, result);
  char number[64];
  std::string text = "   ";
  text += TitleMatchText(result.title);
  std::snprintf(number, sizeof number, "; score %.4f; text %zu bytes (average %.0f)\n", result.score,
                explanation.textLength, outcome.averageTextLength);
  text += number;
  for (std::size_t term = 0; term < explanation.matches.size(); ++term) {
    text += "     \"" + platform::VisibleText(outcome.query.terms[term]) + "\": ";
    std::snprintf(number, sizeof number, "title %zu, text %zu, weight %.4f, part %.4f\n",
                  explanation.matches[term].inTitle, explanation.matches[term].inText, outcome.termWeights[term],
                  explanation.termScores[term]);
    text += number;
  }
  return text;
}

}  // namespace

int RunSearch(const std::vector<std::string>& args, Console& console) {
  const Arguments arguments(args, {"--limit", "--jobs"}, {"--help", "--stats", "--explain"});
  if (arguments.Flag("--help")) {
    console.out << SearchUsage();
    return kExitSuccess;
  }
  const std::size_t limit = LimitOption(arguments);
  platform::ThreadedRunner runner(JobsOption(arguments));
  const std::vector<std::string>& words = arguments.Positionals();
  if (words.empty()) throw UsageError("missing Leafbook file");
  if (words.size() < 2) throw UsageError("missing query");
  std::string query;
  for (std::size_t index = 1; index < words.size(); ++index) query += (index > 1 ? " " : "") + words[index];
  if (search::ParseQuery(query).terms.empty()) throw UsageError("the query holds no word to find");

  const std::string& path = words[0];
  package::FileSource source(path);
  const package::LeafbookReader reader(source, path);
  search::BookSearch engine(source, reader.Layout(), viewer::EntryNames(package::EntryPaths(reader.Layout())).All());
  engine.ReadWith(runner);

  const auto started = std::chrono::steady_clock::now();
  const search::SearchOutcome outcome = engine.Search(query, limit);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;

  for (const search::SkippedEntry& skipped : outcome.skipped)
    console.err << "leafbook: " << platform::VisibleText(skipped.name) << " is damaged and was not searched ("
                << platform::VisibleText(skipped.problem) << ")\n";
  const std::vector<search::BookPage>& pages = engine.Pages();
  for (std::size_t rank = 0; rank < outcome.results.size() && rank < limit; ++rank) {
    const search::SearchResult& result = outcome.results[rank];
    const search::BookPage& page = pages[result.page];
    console.out << (rank == 0 ? "" : "\n") << rank + 1 << ". " << platform::VisibleText(page.title) << "\n   "
                << platform::VisibleText(page.name) << "\n";
    if (!result.snippet.empty()) console.out << "   " << ShownSnippet(result.snippet, console.outShowsBold) << "\n";
    if (arguments.Flag("--explain")) console.out << ExplainedResult(engine, outcome, result);
  }
  if (outcome.results.size() > limit)
    console.out << "\n" << outcome.results.size() << " pages found, the first " << limit << " shown.\n";
  if (arguments.Flag("--stats")) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f s", took.count());
    console.out << "\nSearched " << outcome.stats.pages << " pages (" << Megabytes(outcome.stats.textBytes)
                << " of text) in " << seconds << "; " << outcome.stats.pagesExpanded << " expansions of a page; "
                << outcome.stats.keptPages << " pages' text kept in memory (" << Megabytes(outcome.stats.keptBytes)
                << ").\n";
  }
  return outcome.results.empty() ? kExitFailure : kExitSuccess;
}

}  // namespace cli
