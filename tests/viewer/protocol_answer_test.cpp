#include "viewer/protocol_answer.h"

#include <gtest/gtest.h>

#include "package/leafbook_format.h"
#include "tests/support/leafbook_bytes.h"
#include "viewer/book_url.h"

namespace viewer {
namespace {

Bytes Picture() {
  Bytes bytes(3000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 13);
  return bytes;
}

BookSpec Spec() {
  BookSpec spec;
  spec.texts[package::HeaderText::HomePage] = "C:\\Book\\index.htm";
  spec.files = {{"C:\\Book\\index.htm", ToBytes("<html><a href=\"pages/route.htm\">Route</a></html>")},
                {"C:\\Book\\pages\\route.htm", ToBytes("<html><img src=\"../images/banner.bmp\"></html>")},
                {"C:\\Book\\images\\banner.bmp", Picture()},
                {"C:\\Book\\style.CSS", ToBytes("body{}")},
                {"C:\\Book\\empty.txt", {}}};
  return spec;
}

class ProtocolAnswerTest : public testing::Test {
 protected:
  void Open(const Bytes& bytes) {
    source_ = std::make_unique<MemoryBytes>(bytes);
    package::LeafbookProblem problem;
    ASSERT_TRUE(book_.Open(*source_, problem)) << problem.Describe();
  }
  static std::string Text(const ProtocolAnswer& answer) {
    return std::string(reinterpret_cast<const char*>(answer.Data()), answer.Size());
  }
  static Bytes BytesOf(const ProtocolAnswer& answer) { return Bytes(answer.Data(), answer.Data() + answer.Size()); }

  std::unique_ptr<MemoryBytes> source_;
  Book book_;
};

TEST_F(ProtocolAnswerTest, ServesTheExactBytesOfEachEntryWithItsMimeType) {
  const BookSpec spec = Spec();
  Open(ComposeLeafbook(spec));
  const struct {
    const char* url;
    std::size_t entry;
    const char* mime;
  } cases[] = {
      {"leafbook://book/index.htm", 0, "text/html"},         {"leafbook://book/pages/route.htm", 1, "text/html"},
      {"leafbook://book/images/banner.bmp", 2, "image/bmp"}, {"leafbook://book/IMAGES/Banner.BMP?x=1", 2, "image/bmp"},
      {"leafbook://book/style.css", 3, "text/css"},          {"leafbook://book/empty.txt", 4, "text/plain"},
  };
  for (const auto& c : cases) {
    const ProtocolAnswer answer = AnswerRequest(book_, c.url);
    EXPECT_EQ(answer.kind, ProtocolAnswer::Kind::Entry) << c.url;
    EXPECT_EQ(answer.entry, c.entry) << c.url;
    EXPECT_EQ(BytesOf(answer), spec.files[c.entry].second) << c.url;
    EXPECT_EQ(answer.mimeType, c.mime) << c.url;
  }
}

TEST_F(ProtocolAnswerTest, ARelativeLinkAndAPictureResolveToTheirEntries) {
  const BookSpec spec = Spec();
  Open(ComposeLeafbook(spec));
  std::string route;
  ASSERT_TRUE(CombineBookUrl("leafbook://book/index.htm", "pages/route.htm", route));
  EXPECT_EQ(BytesOf(AnswerRequest(book_, route)), spec.files[1].second);
  std::string picture;
  ASSERT_TRUE(CombineBookUrl(route, "../images/banner.bmp", picture));
  EXPECT_EQ(BytesOf(AnswerRequest(book_, picture)), spec.files[2].second);
}

TEST_F(ProtocolAnswerTest, UnknownNamesGetThePageSayingTheyAreNotPartOfTheBook) {
  Open(ComposeLeafbook(Spec()));
  for (const char* url : {"leafbook://book/nothing.htm", "leafbook://book/", "leafbook://book/index.htm/"}) {
    const ProtocolAnswer answer = AnswerRequest(book_, url);
    EXPECT_EQ(answer.kind, ProtocolAnswer::Kind::NotFound) << url;
    EXPECT_EQ(answer.mimeType, "text/html");
    EXPECT_NE(Text(answer).find("is not part of this Leafbook"), std::string::npos) << url;
  }
  const ProtocolAnswer missing = AnswerRequest(book_, MissingPageUrl("C:\\Old\\<page>.htm"));
  EXPECT_EQ(missing.kind, ProtocolAnswer::Kind::BuiltIn);
  EXPECT_NE(Text(missing).find("&quot;C:\\Old\\&lt;page&gt;.htm&quot; is not part of this Leafbook"), std::string::npos)
      << Text(missing);
}

TEST_F(ProtocolAnswerTest, ADamagedPayloadGetsThePageForThatEntry) {
  Bytes bytes = ComposeLeafbook(Spec());
  // One more byte than the bit stream expands to.
  const PayloadPlace payload = PayloadOf(bytes, 2);
  package::StoreInt32(&bytes[payload.offset + payload.length - 4], 3001);
  Open(bytes);
  const ProtocolAnswer answer = AnswerRequest(book_, "leafbook://book/images/banner.bmp");
  EXPECT_EQ(answer.kind, ProtocolAnswer::Kind::Damaged);
  EXPECT_EQ(answer.mimeType, "text/html");
  EXPECT_NE(Text(answer).find("The page &quot;images/banner.bmp&quot; cannot be shown"), std::string::npos)
      << Text(answer);
  // The other entries are still served.
  EXPECT_EQ(AnswerRequest(book_, "leafbook://book/index.htm").kind, ProtocolAnswer::Kind::Entry);
}

TEST_F(ProtocolAnswerTest, AnUnreadableFileGetsThePageForTheEntry) {
  Open(ComposeLeafbook(Spec()));
  source_->failReads = true;
  const ProtocolAnswer answer = AnswerRequest(book_, "leafbook://book/index.htm");
  EXPECT_EQ(answer.kind, ProtocolAnswer::Kind::Damaged);
  EXPECT_NE(Text(answer).find("index.htm"), std::string::npos);
}

// The built-in search and contents pages: an address that no entry can have, answered from
// the book's own pages.
TEST_F(ProtocolAnswerTest, ServesTheSearchResultsAndTheContents) {
  Open(ComposeLeafbook(Spec()));
  const ProtocolAnswer results = AnswerRequest(book_, SearchPageUrl("route"));
  EXPECT_EQ(results.kind, ProtocolAnswer::Kind::BuiltIn);
  EXPECT_EQ(results.mimeType, "text/html");
  EXPECT_NE(Text(results).find("2 pages found."), std::string::npos) << Text(results);  // route.htm by its name
  EXPECT_NE(Text(results).find("<a href=\"leafbook://book/index.htm\">index.htm</a>"), std::string::npos)
      << Text(results);
  EXPECT_NE(Text(results).find("action=\"leafbook://book/:search\""), std::string::npos);

  // As the search box sends it: '+' for a space, UTF-8 percent-encoded.
  const std::string sent = Text(AnswerRequest(book_, "leafbook://book/:search?q=R%C3%B6ute+%22nowhere%22"));
  EXPECT_NE(sent.find("value=\"R\xC3\xB6ute &quot;nowhere&quot;\""), std::string::npos) << sent;
  EXPECT_NE(sent.find("No page holds all of"), std::string::npos) << sent;

  const ProtocolAnswer contents = AnswerRequest(book_, ContentsPageUrl());
  EXPECT_EQ(contents.kind, ProtocolAnswer::Kind::BuiltIn);
  EXPECT_NE(Text(contents).find("<li><a href=\"leafbook://book/index.htm\">index.htm</a></li>\n<li><a "
                                "href=\"leafbook://book/empty.txt\">empty.txt</a></li>"),
            std::string::npos)
      << Text(contents);
  EXPECT_NE(Text(contents).find("<h2>pages</h2>\n<ul>\n<li><a href=\"leafbook://book/pages/route.htm\">"),
            std::string::npos)
      << Text(contents);
}

TEST(MimeTypeTest, GoesByTheExtensionInAnyCase) {
  EXPECT_EQ(MimeTypeOf("a/b.HTM"), "text/html");
  EXPECT_EQ(MimeTypeOf("x.Jpeg"), "image/jpeg");
  EXPECT_EQ(MimeTypeOf("script.js"), "application/javascript");
  EXPECT_EQ(MimeTypeOf("noextension"), "application/octet-stream");
  EXPECT_EQ(MimeTypeOf("folder.htm/file"), "application/octet-stream");
  EXPECT_EQ(MimeTypeOf("archive.xyz"), "application/octet-stream");
}

TEST(BookTest, ADamagedLeafbookIsNamedInTheMessage) {
  Bytes bytes = ComposeLeafbook(Spec());
  bytes.back() ^= 1;  // the magic
  MemoryBytes source(bytes);
  Book book;
  package::LeafbookProblem problem;
  ASSERT_FALSE(book.Open(source, problem));
  EXPECT_EQ(problem.kind, package::Damage::NotALeafbook);
  EXPECT_EQ(DamagedBookMessage(problem),
            "This Leafbook is damaged and cannot be opened: it does not end with the Leafbook magic");
}

}  // namespace
}  // namespace viewer
