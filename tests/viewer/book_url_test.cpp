#include "viewer/book_url.h"

#include <gtest/gtest.h>

namespace viewer {
namespace {

struct CombineCase {
  const char* base;
  const char* relative;
  const char* expected;  // nullptr: left to the system
};

TEST(BookUrlTest, CombinesLinksAsABrowserResolvesThemInASite) {
  const CombineCase cases[] = {
      {"leafbook://book/index.htm", "pages/route.htm", "leafbook://book/pages/route.htm"},
      {"leafbook://book/pages/route.htm", "sights.htm", "leafbook://book/pages/sights.htm"},
      {"leafbook://book/pages/route.htm", "../images/banner.bmp", "leafbook://book/images/banner.bmp"},
      {"leafbook://book/pages/route.htm", "./a/./b/../c.htm", "leafbook://book/pages/a/c.htm"},
      {"leafbook://book/pages/route.htm", "../../../../x.htm", "leafbook://book/x.htm"},
      {"leafbook://book/pages/route.htm", "/index.htm", "leafbook://book/index.htm"},
      {"leafbook://book/pages/route.htm", "..\\images\\banner.bmp", "leafbook://book/images/banner.bmp"},
      {"leafbook://book/pages/route.htm?x=1#top", "#end", "leafbook://book/pages/route.htm?x=1#end"},
      {"leafbook://book/pages/route.htm?x=1", "?y=2", "leafbook://book/pages/route.htm?y=2"},
      {"leafbook://book/pages/route.htm?x=1#top", "", "leafbook://book/pages/route.htm?x=1"},
      {"leafbook://book/a.htm", "b.htm?q=a/../b#f", "leafbook://book/b.htm?q=a/../b#f"},
      {"leafbook://book/pages/route.htm", "caf%E9.htm", "leafbook://book/pages/caf%E9.htm"},
      {"leafbook://book/pages/route.htm", "..", "leafbook://book/"},
      {"leafbook://book/pages/route.htm", "LEAFBOOK://book/pages/../x.htm", "leafbook://book/x.htm"},
      {"leafbook://book/pages/route.htm", "leafbook:other.htm", "leafbook://book/pages/other.htm"},
      {"leafbook://book/pages/route.htm", "//book/x.htm", "leafbook://book/x.htm"},
      // Another host whose name begins with "book" stays another host: no entry answers it.
      {"leafbook://book/pages/route.htm", "//book=/x.htm", "leafbook://book=/x.htm"},
      {"LeafBook://BOOK/pages/route.htm", "x.htm", "leafbook://book/pages/x.htm"},
      {"leafbook://book/index.htm", "http://www.example.com/", nullptr},
      {"leafbook://book/index.htm", "mailto:someone@example.com", nullptr},
      {"leafbook://book/index.htm", "javascript:void(0)", nullptr},
      {"http://www.example.com/a/", "b.htm", nullptr},
      {"leafbook://bookshelf/a.htm", "b.htm", nullptr},
  };
  for (const CombineCase& c : cases) {
    std::string combined;
    const bool ours = CombineBookUrl(c.base, c.relative, combined);
    if (c.expected == nullptr) {
      EXPECT_FALSE(ours) << c.base << " + " << c.relative << " gave " << combined;
    } else {
      EXPECT_TRUE(ours) << c.base << " + " << c.relative;
      EXPECT_EQ(combined, c.expected) << c.base << " + " << c.relative;
    }
  }
}

TEST(BookUrlTest, EntryAddressesEncodeEveryByteOutsideTheSafeSetAndParseBack) {
  const std::string name = "pages/Caf\xE9 & \"bar\"?#%.htm";
  const std::string url = EntryUrl(name);
  EXPECT_EQ(url, "leafbook://book/pages/Caf%E9%20%26%20%22bar%22%3F%23%25.htm");
  BookUrl parsed;
  ASSERT_TRUE(ParseBookUrl(url, parsed));
  EXPECT_EQ(parsed.path, name);
  EXPECT_EQ(parsed.query, "");
}

// Found by the request fuzzer: a combined address of another host that begins like ours.
TEST(BookUrlTest, AnotherHostThatBeginsLikeOursIsNotParsedAsOurs) {
  std::string combined;
  ASSERT_TRUE(CombineBookUrl("leafbook://book/p\xFF\xFF", "//book=/p\xFF", combined));
  EXPECT_EQ(combined, "leafbook://book=/p\xFF");
  BookUrl parsed;
  EXPECT_FALSE(ParseBookUrl(combined, parsed));
  EXPECT_FALSE(ParseBookUrl("leafbook://bookshelf/x.htm", parsed));
  EXPECT_TRUE(ParseBookUrl("leafbook://book", parsed));
  EXPECT_TRUE(ParseBookUrl("leafbook://book?x", parsed));
}

TEST(BookUrlTest, ParsingTakesThePathDecodedAndDropsQueryAndFragment) {
  BookUrl parsed;
  ASSERT_TRUE(ParseBookUrl("LEAFBOOK://Book/pages\\route%2Ehtm?x=%41#frag", parsed));
  EXPECT_EQ(parsed.path, "pages/route.htm");
  EXPECT_EQ(parsed.query, "x=%41");
  ASSERT_TRUE(ParseBookUrl("leafbook://book/pages/./x/../../index.htm", parsed));
  EXPECT_EQ(parsed.path, "index.htm");
  ASSERT_TRUE(ParseBookUrl("leafbook://book", parsed));
  EXPECT_EQ(parsed.path, "");
  for (const char* foreign : {"http://book/x", "leafbook://books/x", "leafbook:/book/x", "leafbook", ""}) {
    EXPECT_FALSE(ParseBookUrl(foreign, parsed)) << foreign;
  }
}

TEST(BookUrlTest, PercentDecodingLeavesBrokenEscapesAsTheyAre) {
  EXPECT_EQ(PercentDecode("a%20b%e9%"), "a b\xE9%");
  EXPECT_EQ(PercentDecode("%zz%4"), "%zz%4");
  EXPECT_EQ(PercentDecode("%00"), std::string(1, '\0'));
}

TEST(BookUrlTest, FormValuesAreFoundAndDecoded) {
  EXPECT_EQ(FormValue("q=old+town", "q"), "old town");
  EXPECT_EQ(FormValue("x=1&q=%22a%26b%22&q=second", "q"), "\"a&b\"");
  EXPECT_EQ(FormValue("qq=1&q=", "q"), "");
  EXPECT_EQ(FormValue("x=1", "q"), "");
  EXPECT_EQ(FormValue("", "q"), "");
  EXPECT_EQ(SearchPageUrl("caf\xC3\xA9 & more"), "leafbook://book/:search?q=caf%C3%A9%20%26%20more");
  BookUrl parsed;
  ASSERT_TRUE(ParseBookUrl(SearchPageUrl("a+b c"), parsed));
  EXPECT_EQ(parsed.path, ":search");
  EXPECT_EQ(FormValue(parsed.query, "q"), "a+b c");
  EXPECT_EQ(ContentsPageUrl(), "leafbook://book/:contents");
}

TEST(BookUrlTest, TheMissingPageAddressCarriesItsTextWhole) {
  const std::string text = "C:\\Book\\old page.htm?&#";
  BookUrl parsed;
  ASSERT_TRUE(ParseBookUrl(MissingPageUrl(text), parsed));
  EXPECT_EQ(parsed.path, kMissingPagePath);
  EXPECT_EQ(PercentDecode(parsed.query), text);
}

}  // namespace
}  // namespace viewer
