// The built-in results and contents pages: what they list, in which order, and that hostile
// titles, names, snippets and queries show as text.

#include "viewer/search_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace viewer {
namespace {

const SearchPageLinks kLinks{"leafbook://book/", "leafbook://book/:search"};

// True when `needle` occurs in `html` before `later` does (both must occur).
bool Before(const std::string& html, const std::string& needle, const std::string& later) {
  const std::size_t first = html.find(needle);
  const std::size_t second = html.find(later);
  return first != std::string::npos && second != std::string::npos && first < second;
}

TEST(SearchPagesTest, ResultsEscapeHostileTitlesNamesSnippetsAndTheQuery) {
  const std::vector<search::BookPage> pages = {{0, "a\"b<c>.htm", "<script>alert('t')</script> & \"x\""}};
  search::SearchOutcome outcome;
  outcome.query = search::ParseQuery("<img src=x onerror=y>");
  search::SearchResult result;
  result.snippet = {{"before <i>", false}, {"<img src=x onerror=y>", true}, {"\" & '", false}};
  outcome.results = {result};
  outcome.skipped = {{"bad<b>.htm", "<damaged>"}};
  const std::string html = SearchResultsHtml("\"><img src=x onerror=y>", outcome, pages, 10, kLinks);

  EXPECT_EQ(html.find("<script"), std::string::npos) << html;
  EXPECT_EQ(html.find("<img"), std::string::npos) << html;
  EXPECT_EQ(html.find("<i>"), std::string::npos) << html;
  EXPECT_NE(html.find("value=\"&quot;&gt;&lt;img src=x onerror=y&gt;\""), std::string::npos) << html;
  EXPECT_NE(html.find("href=\"leafbook://book/a%22b%3Cc%3E.htm\">&lt;script&gt;alert(&#39;t&#39;)&lt;/script&gt; "
                      "&amp; &quot;x&quot;</a>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("before &lt;i&gt;<b>&lt;img src=x onerror=y&gt;</b>&quot; &amp; &#39;"), std::string::npos)
      << html;
  EXPECT_NE(html.find("bad&lt;b&gt;.htm (&lt;damaged&gt;)"), std::string::npos) << html;
}

TEST(SearchPagesTest, ResultsHaveASearchBoxAtTheTopAndNoScripts) {
  search::SearchOutcome outcome;
  outcome.query = search::ParseQuery("pier");
  const std::string html = SearchResultsHtml("pier", outcome, {}, 10, kLinks);
  EXPECT_TRUE(Before(html, "<form method=\"get\" action=\"leafbook://book/:search\"", "No page holds &quot;pier&quot;"))
      << html;
  EXPECT_NE(html.find("name=\"q\" value=\"pier\""), std::string::npos);
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("px"), std::string::npos) << "sizes in em, so that the page scales";
}

TEST(SearchPagesTest, ResultsShowAtMostTheFirstOnesAndSayHowManyWereFound) {
  const std::vector<search::BookPage> pages = {{0, "a.htm", "Alpha"}, {1, "b.htm", "Beta"}, {2, "c.htm", "Gamma"}};
  search::SearchOutcome outcome;
  outcome.query = search::ParseQuery("x");
  outcome.results = {
      {2, search::TitleMatch::None, 5, {}}, {0, search::TitleMatch::None, 3, {}}, {1, search::TitleMatch::None, 1, {}}};
  const std::string html = SearchResultsHtml("x", outcome, pages, 2, kLinks);
  EXPECT_NE(html.find("3 pages found, the first 2 shown."), std::string::npos) << html;
  EXPECT_TRUE(Before(html, ">Gamma</a>", ">Alpha</a>")) << html;
  EXPECT_EQ(html.find(">Beta</a>"), std::string::npos) << html;
}

TEST(SearchPagesTest, ContentsListEveryPageGroupedByFolderInBookOrder) {
  const std::vector<search::BookPage> pages = {{0, "index.htm", "Home"},
                                               {1, "walks/pier.htm", "The <pier>"},
                                               {2, "notes.txt", "notes.txt"},
                                               {4, "walks/old town.htm", "Old town"},
                                               {5, "Caf\xE9/menu.htm", "Menu"}};
  const std::string html = ContentsHtml("Harbour & Walk", pages, {{"walks/bad.htm", "damaged"}}, kLinks);
  EXPECT_NE(html.find("<h1>Contents of Harbour &amp; Walk</h1>"), std::string::npos) << html;
  EXPECT_TRUE(Before(html, ">Home</a>", ">notes.txt</a>")) << html;
  EXPECT_TRUE(Before(html, ">notes.txt</a>", "<h2>walks</h2>")) << html;
  EXPECT_TRUE(Before(html, "<h2>walks</h2>", ">The &lt;pier&gt;</a>")) << html;
  EXPECT_TRUE(Before(html, ">The &lt;pier&gt;</a>", "href=\"leafbook://book/walks/old%20town.htm\">Old town</a>"))
      << html;
  // A Windows-1252 folder name shows as UTF-8; its link keeps the bytes.
  EXPECT_TRUE(Before(html, "<h2>Caf\xC3\xA9</h2>", "href=\"leafbook://book/Caf%E9/menu.htm\">Menu</a>")) << html;
  EXPECT_NE(html.find("walks/bad.htm (damaged)"), std::string::npos) << html;
}

TEST(SearchPagesTest, ContentsWithoutAFormActionHaveNoSearchBox) {
  const std::string html = ContentsHtml("", {{0, "a.htm", "A"}}, {}, {"book/", ""});
  EXPECT_EQ(html.find("<form"), std::string::npos);
  EXPECT_NE(html.find("<li><a href=\"book/a.htm\">A</a></li>"), std::string::npos) << html;
}

}  // namespace
}  // namespace viewer
