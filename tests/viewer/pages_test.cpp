#include "viewer/pages.h"

#include <gtest/gtest.h>

#include "viewer/book_url.h"

namespace viewer {
namespace {

using package::HeaderText;

package::LeafbookHeader HeaderWith(const std::string& intro, const std::string& home, const std::string& splash = "") {
  package::LeafbookHeader header;
  header.Texts[static_cast<std::size_t>(HeaderText::IntroPage)] = intro;
  header.Texts[static_cast<std::size_t>(HeaderText::HomePage)] = home;
  header.Texts[static_cast<std::size_t>(HeaderText::SplashScreen)] = splash;
  return header;
}

const EntryNames kNames({"C:\\Book\\index.htm", "C:\\Book\\intro.htm", "C:\\Book\\images\\splash.bmp",
                         "C:\\Book\\images\\photo.jpg", "C:\\Book\\x.bmp.htm"});

TEST(PagesTest, TheIntroComesOnceThenHome) {
  const auto header = HeaderWith("C:\\Book\\intro.htm", "C:\\Book\\index.htm");
  EXPECT_TRUE(StartsWithIntro(header, false));
  EXPECT_EQ(PageUrl(StartPage(header, kNames, false), kNames), "leafbook://book/intro.htm");
  EXPECT_FALSE(StartsWithIntro(header, true));
  EXPECT_EQ(PageUrl(StartPage(header, kNames, true), kNames), "leafbook://book/index.htm");
  EXPECT_EQ(PageUrl(HomePage(header, kNames), kNames), "leafbook://book/index.htm");
}

TEST(PagesTest, WithoutAnIntroTheStartIsHome) {
  const auto header = HeaderWith("", "C:\\Book\\index.htm");
  EXPECT_FALSE(StartsWithIntro(header, false));
  EXPECT_EQ(PageUrl(StartPage(header, kNames, false), kNames), "leafbook://book/index.htm");
}

TEST(PagesTest, AFieldLeadsToAnEntryTheWebOrThePageSayingItIsNotPartOfTheBook) {
  const struct {
    const char* field;
    Page::Kind kind;
    const char* url;
  } cases[] = {
      {"C:\\Book\\index.htm", Page::Kind::Entry, "leafbook://book/index.htm"},
      {"c:/BOOK/Index.HTM", Page::Kind::Entry, "leafbook://book/index.htm"},
      {"https://www.example.com/guide/", Page::Kind::Web, "https://www.example.com/guide/"},
      {"HTTP://example.com", Page::Kind::Web, "HTTP://example.com"},
      {"index.htm", Page::Kind::Missing, "leafbook://book/:missing?index.htm"},
      {"ftp://example.com/", Page::Kind::Missing, "leafbook://book/:missing?ftp%3A%2F%2Fexample.com%2F"},
      {"C:\\Other\\index.htm", Page::Kind::Missing, "leafbook://book/:missing?C%3A%5COther%5Cindex.htm"},
  };
  for (const auto& c : cases) {
    const Page page = PageOfField(c.field, kNames);
    EXPECT_EQ(page.kind, c.kind) << c.field;
    EXPECT_EQ(PageUrl(page, kNames), c.url) << c.field;
  }
}

TEST(PagesTest, TheSplashIsAPackedBitmapNamedBySplashScreen) {
  EXPECT_EQ(SplashEntry(HeaderWith("", "", "C:\\Book\\images\\splash.bmp"), kNames), 2u);
  EXPECT_EQ(SplashEntry(HeaderWith("", "", "c:\\book\\IMAGES\\SPLASH.BMP"), kNames), 2u);
  EXPECT_EQ(SplashEntry(HeaderWith("", "", "C:\\Book\\images\\photo.jpg"), kNames), kNoEntry);
  EXPECT_EQ(SplashEntry(HeaderWith("", "", "C:\\Book\\x.bmp.htm"), kNames), kNoEntry);
  EXPECT_EQ(SplashEntry(HeaderWith("", "", "C:\\Elsewhere\\splash.bmp"), kNames), kNoEntry);
  EXPECT_EQ(SplashEntry(HeaderWith("", "", ""), kNames), kNoEntry);
}

TEST(PagesTest, BuiltInPagesNameWhatTheyAreAboutEscaped) {
  const std::string missing = MissingPageHtml("C:\\<script>alert(1)</script>&.htm");
  EXPECT_NE(missing.find("The page &quot;C:\\&lt;script&gt;alert(1)&lt;/script&gt;&amp;.htm&quot; is not part of this "
                         "Leafbook."),
            std::string::npos)
      << missing;
  EXPECT_EQ(missing.find("<script>"), std::string::npos);
  const std::string damaged = DamagedEntryHtml("pages/a<b>.htm", "it expands to 3 bytes");
  EXPECT_NE(damaged.find("pages/a&lt;b&gt;.htm"), std::string::npos);
  EXPECT_NE(damaged.find("damaged (it expands to 3 bytes)"), std::string::npos);
}

}  // namespace
}  // namespace viewer
