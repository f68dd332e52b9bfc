// Searching a whole book: ranking and tie order, the contents, damaged entries, the memory
// limit.

#include "search/book_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ordered_jobs.h"
#include "tests/search/sphinx_page.h"
#include "tests/support/leafbook_bytes.h"
#include "viewer/book.h"

namespace search {
namespace {

using testing::ElementsAre;

class BookSearchTest : public testing::Test {
 protected:
  void Open(const std::vector<std::pair<std::string, std::string>>& files, std::size_t textLimit = kDefaultTextLimit) {
    Open(CraftLeafbook(files), textLimit);
  }
  void Open(const Bytes& bytes, std::size_t textLimit = kDefaultTextLimit) {
    source_ = std::make_unique<MemoryBytes>(bytes);
    package::LeafbookProblem problem;
    ASSERT_TRUE(book_.Open(*source_, problem)) << problem.what;
    search_ = std::make_unique<BookSearch>(*source_, book_.Layout(), book_.Names().All(), textLimit);
  }
  // The names of the results' pages, best first.
  std::vector<std::string> Found(const std::string& query) {
    std::vector<std::string> names;
    for (const SearchResult& result : search_->Search(query, 0).results)
      names.push_back(search_->Pages()[result.page].name);
    return names;
  }

  static std::vector<std::pair<std::string, std::string>> Harbour() {
    return {{"C:\\Site\\index.htm", "<title>Harbour Walk</title><p>Start at the pier.</p>"},
            {"C:\\Site\\pages\\pier.htm", "<h1>The pier</h1><p>The pier has boats. Boats, boats.</p>"},
            {"C:\\Site\\pages\\boats.html", "<p>Boats and a walk along the harbour.</p>"},
            {"C:\\Site\\images\\map.bmp", "BM pier pier pier"},
            {"C:\\Site\\notes.txt", "Notes: boats <b>walk</b>"},
            {"C:\\Site\\more\\walk.htm", "<p>A walk to the harbour and back. Walk again.</p>"}};
  }

  std::unique_ptr<MemoryBytes> source_;
  viewer::Book book_;
  std::unique_ptr<BookSearch> search_;
};

TEST_F(BookSearchTest, ListsEveryPageWithItsTitleInBookOrder) {
  Open(Harbour());
  std::vector<std::string> pages;
  for (const BookPage& page : search_->Pages()) pages.push_back(page.name + " = " + page.title);
  EXPECT_THAT(pages, ElementsAre("index.htm = Harbour Walk", "pages/pier.htm = The pier",
                                 "pages/boats.html = boats.html", "notes.txt = notes.txt", "more/walk.htm = walk.htm"));
}

TEST_F(BookSearchTest, FindsPagesThatHoldEveryTermAndOnlyThem) {
  Open(Harbour());
  // The bitmap is not searched; every word must occur, in the title or the text.
  EXPECT_THAT(Found("pier"), ElementsAre("pages/pier.htm", "index.htm"));
  EXPECT_THAT(Found("harbour walk"), ElementsAre("index.htm", "more/walk.htm", "pages/boats.html"));
  EXPECT_THAT(Found("\"walk along\""), ElementsAre("pages/boats.html"));
  EXPECT_THAT(Found("boats nowhere"), ElementsAre());
  EXPECT_THAT(Found("   "), ElementsAre());
}

// A small reference book, as a documentation generator makes them: command pages, a long
// overview that names them often, an identifier's page and a page with its words apart, a
// plain-text copy of a page, a page with its source in the generator's markup, and notes.
std::vector<std::pair<std::string, std::string>> Reference() {
  std::string overview = "<title>Overview of the commands</title><p>";
  for (int i = 0; i < 12; ++i) overview += "Use open to open a file, then read it and close it. ";
  overview += "</p>";
  return {
      {"C:\\Ref\\guide\\overview.htm", overview},
      {"C:\\Ref\\commands\\open.htm", "<title>open \xE2\x80\x94 Reference</title><p>Opens a file. See also close.</p>"},
      {"C:\\Ref\\commands\\open-file.htm", "<title>open file (command)</title><p>Opens the file named.</p>"},
      {"C:\\Ref\\guide\\files.htm",
       "<title>Working with files</title><p>Open a file, read the file header, open the next file.</p>"},
      {"C:\\Ref\\api\\read_file_header.htm",
       "<title>read_file_header</title><p>Reads the header of a file: <code>read_file_header(path)</code>.</p>"},
      {"C:\\Ref\\api\\read.htm", "<title>read</title><p>Reads bytes; see read_file_header.</p>"},
      {"C:\\Ref\\guide\\fields.htm",
       "<title>Record fields</title><p>Read file header fields first: read file header, read file header "
       "again.</p>"},
      {"C:\\Ref\\notes\\long.htm",
       "<p>The lighthouse keeper and many more words about the harbour at night, "
       "the boats, the pier, the gulls and the weather of the whole year.</p>"},
      {"C:\\Ref\\notes\\short.htm", "<p>The lighthouse keeper.</p>"},
      {"C:\\Ref\\_sources\\commands\\open.txt", "Opens a file.\n\nSee also *close*.\n"},
      {"C:\\Ref\\notes\\todo.txt", "Open the file header later."},
      {"C:\\Ref\\guide\\install.html", kSphinxPage},
      {"C:\\Ref\\_sources\\guide\\install.rst.txt", kSphinxSource},
      {"C:\\Ref\\notes\\release.txt",
       "Harbour 1.0 is out: the tool runs on every system that has a C++ compiler. This release reads the archives "
       "of the old format, shows the progress of long work in the window's title and keeps its settings when the "
       "window closes."},
  };
}

struct RankCase {
  std::string name;
  std::string query;
  std::vector<std::string> ranked;  // the results' first pages, best first
  bool all = false;                 // and no others
};

class RankingTest : public BookSearchTest, public testing::WithParamInterface<RankCase> {};

TEST_P(RankingTest, RanksAsTheCaseSays) {
  Open(Reference());
  const RankCase& c = GetParam();
  std::vector<std::string> found = Found(c.query);
  if (!c.all && found.size() > c.ranked.size()) found.resize(c.ranked.size());
  EXPECT_EQ(found, c.ranked);
}

const RankCase kRankCases[] = {
    // The long overview names "open" 24 times, the command's page once in its text.
    {"the_exact_title_first_over_a_long_page_with_many_matches",
     "open",
     {"commands/open.htm", "commands/open-file.htm"}},
    {"the_exact_title_up_to_a_bracket", "Open File", {"commands/open-file.htm"}},
    // read_file_header.htm holds "file" and "header" in its title, the others in their text.
    {"a_title_with_every_word_before_the_text_only", "file header", {"api/read_file_header.htm"}},
    {"a_shorter_page_before_a_longer_at_equal_counts", "keeper", {"notes/short.htm", "notes/long.htm"}, true},
    // An identifier is found by its parts and whole; the whole written with its joiners
    // matches it first.
    {"an_identifier_by_one_part", "header", {"api/read_file_header.htm"}},
    {"an_identifier_by_its_parts", "read file header", {"api/read_file_header.htm"}},
    // fields.htm holds "read file header" three times, as separate words: the query written with
    // the joiners finds the pages that hold the joined word, the identifier's own first, and not it.
    {"an_identifier_whole_before_its_separate_words",
     "read_file_header",
     {"api/read_file_header.htm", "api/read.htm"},
     true},
    {"the_whole_word_query_ranks_the_word_s_own_page_first", "read", {"api/read.htm", "api/read_file_header.htm"}},
    // _sources/commands/open.txt holds the words of open.htm's text: left out; todo.txt kept.
    {"a_plain_copy_of_a_page_left_out", "\"see also\"", {"commands/open.htm"}, true},
    {"another_text_file_kept", "later", {"notes/todo.txt"}, true},
    // install.rst.txt is install.html's text in the generator's markup: left out; release.txt
    // shares a sentence with install.html and is kept.
    {"a_page_s_source_in_other_markup_left_out", "installer", {"guide/install.html"}, true},
    {"a_text_sharing_a_sentence_with_a_page_kept",
     "\"every system\"",
     {"notes/release.txt", "guide/install.html"},
     true},
    // Words joined in an identifier are no phrase; more matches first, then the shorter page.
    {"phrases_keep_their_meaning", "\"file header\"", {"guide/fields.htm", "notes/todo.txt", "guide/files.htm"}, true},
};

INSTANTIATE_TEST_SUITE_P(Reference, RankingTest, testing::ValuesIn(kRankCases),
                         [](const testing::TestParamInfo<RankCase>& param) { return param.param.name; });

TEST_F(BookSearchTest, TheFirstResultsCarryASnippet) {
  Open(Harbour());
  // boats.html: its file name is its title, which holds the query.
  const SearchOutcome outcome = search_->Search("boats", 1);
  ASSERT_EQ(outcome.results.size(), 3u);
  EXPECT_EQ(search_->Pages()[outcome.results[0].page].name, "pages/boats.html");
  EXPECT_EQ(outcome.results[0].title, TitleMatch::AllTerms);
  ASSERT_EQ(outcome.results[0].snippet.size(), 2u);
  EXPECT_EQ(outcome.results[0].snippet[0].text, "Boats");
  EXPECT_TRUE(outcome.results[0].snippet[0].marked);
  EXPECT_EQ(outcome.results[0].snippet[1].text, " and a walk along the harbour.");
  EXPECT_TRUE(outcome.results[1].snippet.empty());
}

TEST_F(BookSearchTest, ADamagedEntryIsSkippedAndNamedAndTheSearchGoesOn) {
  Bytes bytes = CraftLeafbook(Harbour());
  const PayloadPlace payload = PayloadOf(bytes, 1);  // pages/pier.htm
  package::StoreInt32(&bytes[payload.offset + payload.length - 4], 3001);
  Open(bytes);
  const SearchOutcome outcome = search_->Search("pier", 0);
  ASSERT_EQ(outcome.skipped.size(), 1u);
  EXPECT_EQ(outcome.skipped[0].name, "pages/pier.htm");
  EXPECT_FALSE(outcome.skipped[0].problem.empty());
  ASSERT_EQ(outcome.results.size(), 1u);
  EXPECT_EQ(search_->Pages()[outcome.results[0].page].name, "index.htm");
  EXPECT_EQ(search_->Pages().size(), 4u);
}

TEST_F(BookSearchTest, KeepsTextUpToTheLimitAndExpandsTheRestPerSearch) {
  // Each page's folded text is 11 bytes ("page n walk"): the limit keeps two of three.
  Open({{"a.htm", "Page 1 walk"}, {"b.htm", "Page 2 walk"}, {"c.htm", "Page 3 walk"}}, 22);
  const SearchOutcome first = search_->Search("walk", 0);
  EXPECT_EQ(first.results.size(), 3u);
  EXPECT_EQ(first.stats.pages, 3u);
  EXPECT_EQ(first.stats.textBytes, 33u);
  EXPECT_EQ(first.stats.keptBytes, 22u);
  EXPECT_EQ(first.stats.keptPages, 2u);
  EXPECT_EQ(first.stats.pagesExpanded, 4u);  // all three once, the third again to search it
  const SearchOutcome later = search_->Search("page 3", 0);
  EXPECT_THAT(Found("\"page 3\""), ElementsAre("c.htm"));
  EXPECT_EQ(later.stats.pagesExpanded, 1u);
}

// What a search shows, as text: the pages, the damaged entries and the ranked results with their
// scores.
std::string Shown(BookSearch& search, const std::string& query) {
  const SearchOutcome outcome = search.Search(query, 2);
  std::string shown;
  for (const BookPage& page : search.Pages()) shown += page.name + " = " + page.title + "\n";
  for (const SkippedEntry& skipped : outcome.skipped) shown += "skipped " + skipped.name + "\n";
  for (const SearchResult& result : outcome.results) {
    shown += search.Pages()[result.page].name + " " + std::to_string(static_cast<int>(result.title)) + " " +
             std::to_string(result.score) + "\n";
    for (const SnippetPart& part : result.snippet) shown += part.text;
  }
  return shown;
}

TEST_F(BookSearchTest, EveryNumberOfThreadsReadsTheSameAndNamesADamagedEntryInItsPlace) {
  Bytes bytes = CraftLeafbook(Reference());
  const PayloadPlace payload = PayloadOf(bytes, 3);  // guide/files.htm
  package::StoreInt32(&bytes[payload.offset + payload.length - 4], 3001);
  Open(bytes, 200);  // some pages' text kept, the rest expanded again per search
  const std::string alone = Shown(*search_, "open file") + Shown(*search_, "\"the\"");
  EXPECT_NE(alone.find("skipped guide/files.htm\n"), std::string::npos) << alone;
  EXPECT_NE(alone.find("open.htm"), std::string::npos) << alone;
  for (const unsigned jobs : {1u, 2u, 4u}) {
    platform::ThreadedRunner runner(jobs);
    BookSearch threaded(*source_, book_.Layout(), book_.Names().All(), 200);
    threaded.ReadWith(runner);
    EXPECT_EQ(Shown(threaded, "open file") + Shown(threaded, "\"the\""), alone) << jobs << " jobs";
  }
}

}  // namespace
}  // namespace search
