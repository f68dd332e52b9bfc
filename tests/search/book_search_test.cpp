// Searching a whole book: ranking and tie order, the contents, damaged entries, the memory
// limit.

#include "search/book_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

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

TEST_F(BookSearchTest, RanksTitleMatchesAndMoreMatchesHigherAndTiesInBookOrder) {
  Open(Harbour());
  // walk.htm: its file name is its title (10) and 2 text matches; index.htm: its title (10);
  // boats.html and notes.txt: 1 each, in book order.
  EXPECT_THAT(Found("walk"), ElementsAre("more/walk.htm", "index.htm", "pages/boats.html", "notes.txt"));
  // pier.htm: title 1 (10) + text 2; index.htm: text 1. The bitmap is not searched.
  EXPECT_THAT(Found("pier"), ElementsAre("pages/pier.htm", "index.htm"));
  // Every word must occur, the title counting as much as the text.
  EXPECT_THAT(Found("harbour walk"), ElementsAre("index.htm", "more/walk.htm", "pages/boats.html"));
  EXPECT_THAT(Found("\"walk along\""), ElementsAre("pages/boats.html"));
  EXPECT_THAT(Found("boats nowhere"), ElementsAre());
  EXPECT_THAT(Found("   "), ElementsAre());
}

TEST_F(BookSearchTest, TheFirstResultsCarryASnippet) {
  Open(Harbour());
  // boats.html: its file name is its title (10) and one text match; pier.htm: 3; notes.txt: 1.
  const SearchOutcome outcome = search_->Search("boats", 1);
  ASSERT_EQ(outcome.results.size(), 3u);
  EXPECT_EQ(search_->Pages()[outcome.results[0].page].name, "pages/boats.html");
  EXPECT_EQ(outcome.results[0].score, 11u);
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

}  // namespace
}  // namespace search
