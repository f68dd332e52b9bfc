#include "viewer/protocol_answer.h"

#include <gtest/gtest.h>

#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "package/leafbook_format.h"
#include "tests/support/leafbook_bytes.h"
#include "viewer/book_url.h"
#include "viewer/entry_kinds.h"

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
  // The answer to `url`, completed as the worker that the protocol starts completes it.
  ProtocolAnswer Completed(std::string_view url) {
    ProtocolAnswer answer = AnswerRequest(book_, url);
    compression::LzhDecoderTables tables;
    if (answer.pending) ExpandPendingAnswer(book_, tables, answer);
    return answer;
  }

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

// An entry the viewer has no type for is served with a type the engine verifies against its
// bytes, never as a verified download; programs are not served at all, the scripts of a page
// are.
TEST_F(ProtocolAnswerTest, UnknownTypesAreSniffedAndProgramsAreNotServed) {
  BookSpec spec;
  spec.files = {{"C:\\Book\\index.php", ToBytes("<html>php</html>")},
                {"C:\\Book\\README", ToBytes("read me")},
                {"C:\\Book\\setup.exe", ToBytes("MZ")},
                {"C:\\Book\\run.BAT", ToBytes("@echo off")},
                {"C:\\Book\\menu.js", ToBytes("var a;")},
                {"C:\\Book\\old.vbs", ToBytes("Dim a")},
                {"C:\\Book\\guide.pdf", ToBytes("%PDF-1.4")}};
  Open(ComposeLeafbook(spec));
  const struct {
    const char* url;
    ProtocolAnswer::Kind kind;
    const char* mime;
    bool verified;
  } cases[] = {
      {"leafbook://book/index.php", ProtocolAnswer::Kind::Entry, kSniffedMimeType, false},
      {"leafbook://book/README", ProtocolAnswer::Kind::Entry, kSniffedMimeType, false},
      {"leafbook://book/setup.exe", ProtocolAnswer::Kind::BuiltIn, "text/html", true},
      {"leafbook://book/run.bat", ProtocolAnswer::Kind::BuiltIn, "text/html", true},
      {"leafbook://book/menu.js", ProtocolAnswer::Kind::Entry, "application/javascript", true},
      {"leafbook://book/old.vbs", ProtocolAnswer::Kind::Entry, "text/vbscript", true},
      {"leafbook://book/guide.pdf", ProtocolAnswer::Kind::Entry, "application/pdf", true},
  };
  for (const auto& c : cases) {
    const ProtocolAnswer answer = AnswerRequest(book_, c.url);
    EXPECT_EQ(answer.kind, c.kind) << c.url;
    EXPECT_EQ(answer.mimeType, c.mime) << c.url;
    EXPECT_EQ(answer.mimeVerified, c.verified) << c.url;
    if (c.kind == ProtocolAnswer::Kind::BuiltIn) {
      EXPECT_NE(Text(answer).find("does not start programs"), std::string::npos) << Text(answer);
    }
  }
  const ProtocolAnswer refused = AnswerRequest(book_, RefusedPageUrl("tools/<setup>.exe"));
  EXPECT_EQ(refused.kind, ProtocolAnswer::Kind::BuiltIn);
  EXPECT_NE(Text(refused).find("&quot;tools/&lt;setup&gt;.exe&quot; is a program or script."), std::string::npos)
      << Text(refused);
}

// Bytes that start as a Windows program's do are refused whatever the entry is called, when
// the request expands them and when a worker does: under another name the engine would still
// sniff them as a program and offer to run it.
TEST_F(ProtocolAnswerTest, AnEntryWhoseBytesAreAProgramIsRefusedWhateverItsName) {
  BookSpec spec;
  spec.files = {{"C:\\Book\\tool.bin", ToBytes("MZ\x90\x00\x03\x00\x00\x00 This program cannot be run in DOS mode")},
                {"C:\\Book\\notes.txt", ToBytes("MZ")},
                {"C:\\Book\\page.htm", ToBytes("MZ<html></html>")},
                {"C:\\Book\\photo.png", ToBytes("MZ\x89PNG")},
                {"C:\\Book\\mozilla.txt", ToBytes("Mozilla")},
                {"C:\\Book\\lower.bin", ToBytes("mz lower case")},
                {"C:\\Book\\one.bin", ToBytes("M")}};
  Open(ComposeLeafbook(spec));
  const struct {
    const char* url;
    bool refused;
  } cases[] = {
      {"leafbook://book/tool.bin", true},  {"leafbook://book/notes.txt", true},    {"leafbook://book/page.htm", true},
      {"leafbook://book/photo.png", true}, {"leafbook://book/mozilla.txt", false}, {"leafbook://book/lower.bin", false},
      {"leafbook://book/one.bin", false},
  };
  for (const auto& c : cases) {
    for (const std::int64_t expandAtOnce : {INT64_MAX, std::int64_t{0}}) {
      ProtocolAnswer answer = AnswerRequest(book_, c.url, expandAtOnce);
      compression::LzhDecoderTables tables;
      if (answer.pending) ExpandPendingAnswer(book_, tables, answer);
      EXPECT_EQ(answer.kind, c.refused ? ProtocolAnswer::Kind::BuiltIn : ProtocolAnswer::Kind::Entry) << c.url;
      if (!c.refused) continue;
      EXPECT_EQ(answer.mimeType, "text/html") << c.url;
      EXPECT_TRUE(answer.mimeVerified) << c.url;
      EXPECT_NE(Text(answer).find("does not start programs"), std::string::npos) << Text(answer);
      EXPECT_EQ(Text(answer).find("MZ"), std::string::npos) << "the program's bytes were served: " << c.url;
    }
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
  for (const char* url : {"leafbook://book/nothing.htm", "leafbook://book/index.htm/", "leafbook://book/images/"}) {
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

TEST_F(ProtocolAnswerTest, AFolderIsAnsweredWithItsIndexPageAndAFolderWithoutItsSlashIsSentOnToIt) {
  BookSpec spec;
  spec.files = {{"C:\\Book\\index.htm", ToBytes("root")},
                {"C:\\Book\\docs\\default.htm", ToBytes("docs default")},
                {"C:\\Book\\docs\\index.html", ToBytes("docs index.html")},
                {"C:\\Book\\help\\Default.HTM", ToBytes("help")},
                {"C:\\Book\\plain\\page.htm", ToBytes("no index")},
                {"C:\\Book\\notes", ToBytes("an entry without extension")},
                {"C:\\Book\\notes\\index.htm", ToBytes("notes index")}};
  Open(ComposeLeafbook(spec));
  const struct {
    const char* url;
    ProtocolAnswer::Kind kind;
    std::size_t entry;     // Entry: the entry served
    const char* location;  // Redirect: where to
  } cases[] = {
      {"leafbook://book/", ProtocolAnswer::Kind::Entry, 0, ""},
      {"leafbook://book", ProtocolAnswer::Kind::Entry, 0, ""},
      {"leafbook://book/?page=2#top", ProtocolAnswer::Kind::Entry, 0, ""},
      // index.htm, index.html, default.htm: the first that exists, in any letter case.
      {"leafbook://book/docs/", ProtocolAnswer::Kind::Entry, 2, ""},
      {"leafbook://book/DOCS/", ProtocolAnswer::Kind::Entry, 2, ""},
      {"leafbook://book/help/", ProtocolAnswer::Kind::Entry, 3, ""},
      {"leafbook://book/docs/../help/", ProtocolAnswer::Kind::Entry, 3, ""},
      {"leafbook://book/docs", ProtocolAnswer::Kind::Redirect, kNoEntry, "leafbook://book/docs/"},
      {"leafbook://book/help?q=a%20b#part", ProtocolAnswer::Kind::Redirect, kNoEntry, "leafbook://book/help/?q=a%20b"},
      // An entry of the folder's name is served itself; its folder's index behind the slash.
      {"leafbook://book/notes", ProtocolAnswer::Kind::Entry, 5, ""},  // served with its own type
      {"leafbook://book/notes/", ProtocolAnswer::Kind::Entry, 6, ""},
      // Folders without an index page, and folders that do not exist.
      {"leafbook://book/plain/", ProtocolAnswer::Kind::NotFound, kNoEntry, ""},
      {"leafbook://book/plain", ProtocolAnswer::Kind::NotFound, kNoEntry, ""},
      {"leafbook://book/nothing/", ProtocolAnswer::Kind::NotFound, kNoEntry, ""},
  };
  for (const auto& c : cases) {
    const ProtocolAnswer answer = AnswerRequest(book_, c.url);
    EXPECT_EQ(answer.kind, c.kind) << c.url;
    EXPECT_EQ(answer.entry, c.entry) << c.url;
    EXPECT_EQ(answer.location, c.location) << c.url;
    if (c.kind == ProtocolAnswer::Kind::Entry) {
      EXPECT_EQ(BytesOf(answer), spec.files[c.entry].second) << c.url;
      EXPECT_EQ(answer.mimeType, c.entry == 5 ? kSniffedMimeType : "text/html") << c.url;
    }
  }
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

// A large entry is only found by the request; another thread expands it with tables of its own.
TEST_F(ProtocolAnswerTest, AnEntryAboveTheLimitIsLeftPendingAndExpandedWithTablesOfItsOwn) {
  Bytes bytes = ComposeLeafbook(Spec());
  const auto pictureLength = static_cast<std::int64_t>(PayloadOf(bytes, 2).length);
  Open(bytes);
  ProtocolAnswer answer = AnswerRequest(book_, "leafbook://book/images/banner.bmp", pictureLength - 1);
  EXPECT_EQ(answer.kind, ProtocolAnswer::Kind::Entry);
  EXPECT_TRUE(answer.pending);
  EXPECT_EQ(answer.mimeType, "image/bmp");
  EXPECT_EQ(answer.Size(), 0U);
  compression::LzhDecoderTables tables;
  ExpandPendingAnswer(book_, tables, answer);
  EXPECT_FALSE(answer.pending);
  EXPECT_EQ(BytesOf(answer), Spec().files[2].second);
  // At the limit, and for smaller entries, the request expands the entry itself.
  answer = AnswerRequest(book_, "leafbook://book/images/banner.bmp", pictureLength);
  EXPECT_FALSE(answer.pending);
  EXPECT_EQ(BytesOf(answer), Spec().files[2].second);
  EXPECT_FALSE(AnswerRequest(book_, "leafbook://book/index.htm", pictureLength - 1).pending);
}

TEST_F(ProtocolAnswerTest, APendingEntryWhosePayloadIsDamagedGetsThePageForIt) {
  Bytes bytes = ComposeLeafbook(Spec());
  const PayloadPlace payload = PayloadOf(bytes, 2);
  package::StoreInt32(&bytes[payload.offset + payload.length - 4], 3001);
  Open(bytes);
  ProtocolAnswer answer = AnswerRequest(book_, "leafbook://book/images/banner.bmp", 0);
  ASSERT_TRUE(answer.pending);
  compression::LzhDecoderTables tables;
  ExpandPendingAnswer(book_, tables, answer);
  EXPECT_EQ(answer.kind, ProtocolAnswer::Kind::Damaged);
  EXPECT_EQ(answer.mimeType, "text/html");
  EXPECT_NE(Text(answer).find("The page &quot;images/banner.bmp&quot; cannot be shown"), std::string::npos);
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
  const ProtocolAnswer asked = AnswerRequest(book_, SearchPageUrl("route"));
  EXPECT_TRUE(asked.pending);  // searching is left to another thread
  EXPECT_EQ(asked.Size(), 0U);
  const ProtocolAnswer results = Completed(SearchPageUrl("route"));
  EXPECT_FALSE(results.pending);
  EXPECT_EQ(results.kind, ProtocolAnswer::Kind::BuiltIn);
  EXPECT_EQ(results.mimeType, "text/html");
  EXPECT_NE(Text(results).find("2 pages found."), std::string::npos) << Text(results);  // route.htm by its name
  EXPECT_NE(Text(results).find("<a href=\"leafbook://book/index.htm\">index.htm</a>"), std::string::npos)
      << Text(results);
  EXPECT_NE(Text(results).find("action=\"leafbook://book/:search\""), std::string::npos);

  // As the search box sends it: '+' for a space, UTF-8 percent-encoded.
  const std::string sent = Text(Completed("leafbook://book/:search?q=R%C3%B6ute+%22nowhere%22"));
  EXPECT_NE(sent.find("value=\"R\xC3\xB6ute &quot;nowhere&quot;\""), std::string::npos) << sent;
  EXPECT_NE(sent.find("No page holds all of"), std::string::npos) << sent;

  const ProtocolAnswer contents = Completed(ContentsPageUrl());
  EXPECT_TRUE(AnswerRequest(book_, ContentsPageUrl()).pending);
  EXPECT_EQ(contents.kind, ProtocolAnswer::Kind::BuiltIn);
  EXPECT_NE(Text(contents).find("<li><a href=\"leafbook://book/index.htm\">index.htm</a></li>\n<li><a "
                                "href=\"leafbook://book/empty.txt\">empty.txt</a></li>"),
            std::string::npos)
      << Text(contents);
  EXPECT_NE(Text(contents).find("<h2>pages</h2>\n<ul>\n<li><a href=\"leafbook://book/pages/route.htm\">"),
            std::string::npos)
      << Text(contents);
}

// Two workers search at once, and the window's thread serves an entry meanwhile; the book's
// search lock keeps the first reading of the pages to one of them.
TEST_F(ProtocolAnswerTest, SearchesFromSeveralThreadsAtOnceGetTheSamePages) {
  class MutexLock final : public SearchLock {
   public:
    void Lock() const override { mutex_.lock(); }
    void Unlock() const override { mutex_.unlock(); }

   private:
    mutable std::mutex mutex_;
  } lock;
  Open(ComposeLeafbook(Spec()));
  book_.ShareSearch(lock);
  const std::string urls[] = {SearchPageUrl("route"), ContentsPageUrl(), SearchPageUrl("index"), ContentsPageUrl()};
  std::string pages[std::size(urls)];
  std::vector<std::thread> workers;
  for (std::size_t i = 0; i < std::size(urls); ++i)
    workers.emplace_back([&, i] {
      ProtocolAnswer answer = AnswerRequest(book_, urls[i]);
      compression::LzhDecoderTables tables;
      ExpandPendingAnswer(book_, tables, answer);
      pages[i] = Text(answer);
    });
  const Bytes route = BytesOf(AnswerRequest(book_, "leafbook://book/pages/route.htm"));
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(route, Spec().files[1].second);
  EXPECT_NE(pages[0].find("2 pages found."), std::string::npos) << pages[0];
  EXPECT_NE(pages[2].find("<a href=\"leafbook://book/index.htm\">"), std::string::npos) << pages[2];
  EXPECT_NE(pages[1].find("pages/route.htm"), std::string::npos) << pages[1];
  EXPECT_EQ(pages[1], pages[3]);
  EXPECT_EQ(pages[0], Text(Completed(SearchPageUrl("route"))));
}

TEST(MimeTypeTest, GoesByTheExtensionInAnyCase) {
  EXPECT_EQ(MimeTypeOf("a/b.HTM"), "text/html");
  EXPECT_EQ(MimeTypeOf("x.Jpeg"), "image/jpeg");
  EXPECT_EQ(MimeTypeOf("script.js"), "application/javascript");
  // A module script and a WOFF2 font: a browser asked not to sniff takes only their own types.
  EXPECT_EQ(MimeTypeOf("app.mjs"), "application/javascript");
  EXPECT_EQ(MimeTypeOf("font.woff2"), "font/woff2");
  EXPECT_EQ(MimeTypeOf("engine.wasm"), "application/wasm");
  EXPECT_EQ(MimeTypeOf("captions.vtt"), "text/vtt");
  EXPECT_EQ(MimeTypeOf("report.DOCX"), "application/vnd.openxmlformats-officedocument.wordprocessingml.document");
  EXPECT_EQ(MimeTypeOf("noextension"), "");
  EXPECT_EQ(MimeTypeOf("folder.htm/file"), "");
  EXPECT_EQ(MimeTypeOf("archive.xyz"), "");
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
