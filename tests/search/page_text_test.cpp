// A page's text as a browser shows it: one table of small pages and what a reader sees of them.

#include "search/page_text.h"

#include <gtest/gtest.h>

#include <string>

namespace search {
namespace {

struct ExtractionCase {
  const char* what;
  std::string bytes;
  PageKind kind;
  std::string title;
  std::string text;
};

class ExtractionTest : public testing::TestWithParam<ExtractionCase> {};

TEST_P(ExtractionTest, ShowsTheTextAReaderSees) {
  const ExtractionCase& c = GetParam();
  const PageText page = ExtractPageText(PageUtf8(c.bytes, c.kind), c.kind);
  EXPECT_EQ(page.title, c.title) << c.what;
  EXPECT_EQ(page.text, c.text) << c.what;
}

const ExtractionCase kExtractionCases[] = {
    {"tags dropped, white space collapsed", "<html><body>\n  <p>Harbour\n\n walk</p>\n</body></html>", PageKind::Html,
     "", "Harbour walk"},
    {"a tag split across lines", "<p\n class=\"x\"\n>one</p\n><div>two</div>", PageKind::Html, "", "one two"},
    {"inline tags join a word, block tags part words", "<b>W</b>ord<br>next<p>para</p>", PageKind::Html, "",
     "Word next para"},
    {"a '>' inside a quoted attribute", "<a title=\"a > b\" href='x>y'>link</a>", PageKind::Html, "", "link"},
    {"script and style left out", "a<script>var x = '<p>no</p>';</script>b<style>p{}</style>c", PageKind::Html, "",
     "a b c"},
    {"a script's end tag in any case", "a<SCRIPT type=x>if (a</b) x();</Script >b", PageKind::Html, "", "a b"},
    {"comments left out", "one<!-- two <p>three</p> -->four<!---->five<!-->six", PageKind::Html, "", "onefourfivesix"},
    {"a comment never closed hides the rest", "one<!-- two", PageKind::Html, "", "one"},
    {"a doctype and processing instruction", "<!DOCTYPE html><?xml version=\"1.0\"?>text", PageKind::Html, "", "text"},
    {"a lone '<' is text", "1 < 2 and a <3", PageKind::Html, "", "1 < 2 and a <3"},
    {"named references", "caf&eacute; &amp; &lt;b&gt; &copy;&nbsp;&Eacute;&yuml;&mdash;&euro;", PageKind::Html, "",
     "caf\xC3\xA9 & <b> \xC2\xA9 \xC3\x89\xC3\xBF\xE2\x80\x94\xE2\x82\xAC"},
    {"numeric references", "&#65;&#x42;&#X43;&#233;&#150;&#0;&#xD800;&#1114112;", PageKind::Html, "",
     "ABC\xC3\xA9\xE2\x80\x93\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"unknown or unfinished references stay as text", "AT&T &bogus; &amp &#; &#x;", PageKind::Html, "",
     "AT&T &bogus; &amp &#; &#x;"},
    {"a soft hyphen is invisible", "hy&shy;phen", PageKind::Html, "", "hyphen"},
    {"control characters are not shown",
     std::string("a\x01"
                 "b\x7F"
                 "c",
                 5),
     PageKind::Html, "", "abc"},
    {"<title> with markup and references", "<title> Caf&eacute; <b>Guide</b>\n</title><p>Body</p>", PageKind::Html,
     "Caf\xC3\xA9 <b>Guide</b>", "Body"},
    {"the first heading when there is no title", "<p>intro</p><h2>Route <i>one</i></h2><h1>Later</h1>", PageKind::Html,
     "Route one", "intro Route one Later"},
    {"an empty title gives way to the heading", "<title> </title><h3>Heading</h3>", PageKind::Html, "Heading",
     "Heading"},
    {"a title tag never closed", "<title>Only", PageKind::Html, "Only", ""},
    {"a title after the first heading is still the title", "<h1>Head</h1><title>Foo</title><p>x</p>", PageKind::Html,
     "Foo", "Head x"},
    {"an empty title after a heading leaves the heading", "<h1>Head</h1><title> </title>", PageKind::Html, "Head",
     "Head"},
    {"Windows-1252 declared in a meta tag", "<meta charset=\"windows-1252\"><p>caf\xE9 \x93q\x94</p>", PageKind::Html,
     "", "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D"},
    {"ISO-8859-1 in http-equiv, read as Windows-1252",
     "<META http-equiv=Content-Type content=\"text/html; charset=ISO-8859-1\">\x80", PageKind::Html, "",
     "\xE2\x82\xAC"},
    {"UTF-8 declared though invalid bytes follow", "<meta charset=utf-8>a\xE9z", PageKind::Html, "", "a\xEF\xBF\xBDz"},
    {"no declaration, valid UTF-8", "caf\xC3\xA9", PageKind::Html, "", "caf\xC3\xA9"},
    {"no declaration, not UTF-8: Windows-1252", "caf\xE9", PageKind::Html, "", "caf\xC3\xA9"},
    {"a UTF-8 byte-order mark", "\xEF\xBB\xBF<p>\xC3\xA9t\xC3\xA9</p>", PageKind::Html, "", "\xC3\xA9t\xC3\xA9"},
    {"a UTF-16 LE byte-order mark", std::string("\xFF\xFE<\0p\0>\0\xE9\0!\0", 12), PageKind::Html, "", "\xC3\xA9!"},
    {"a UTF-16 BE byte-order mark with a pair", std::string("\xFE\xFF\0h\xD8\x3D\xDE\x00", 8), PageKind::PlainText, "",
     "h\xF0\x9F\x98\x80"},
    {"plain text keeps its markup as text", "a <b>c</b> &amp;\r\n\tend", PageKind::PlainText, "",
     "a <b>c</b> &amp; end"},
};

INSTANTIATE_TEST_SUITE_P(Pages, ExtractionTest, testing::ValuesIn(kExtractionCases),
                         [](const testing::TestParamInfo<ExtractionCase>& param) {
                           return std::to_string(param.index);
                         });

TEST(PageKindTest, GoesByTheExtensionInAnyCase) {
  EXPECT_EQ(PageKindOf("a/index.HTM"), PageKind::Html);
  EXPECT_EQ(PageKindOf("b.html"), PageKind::Html);
  EXPECT_EQ(PageKindOf("notes.Txt"), PageKind::PlainText);
  EXPECT_EQ(PageKindOf("pic.bmp"), PageKind::Other);
  EXPECT_EQ(PageKindOf("folder.htm/file"), PageKind::Other);
  EXPECT_EQ(PageKindOf("htm"), PageKind::Other);
}

TEST(PageTitleTest, FallsBackToTheFileName) {
  EXPECT_EQ(PageTitle({"Shown", "x"}, "a/b.htm"), "Shown");
  EXPECT_EQ(PageTitle({"", "x"}, "pages/route.htm"), "route.htm");
  EXPECT_EQ(PageTitle({"", "x"}, "top.txt"), "top.txt");
}

}  // namespace
}  // namespace search
