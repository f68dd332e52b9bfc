// The server's answers, played through a connection as a client sends its bytes: good
// requests, every refusal of the attack table, and that the server goes on serving after each.
#include "server/book_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ascii_case.h"
#include "server/http_connection.h"
#include "server/threaded_answer_worker.h"
#include "tests/support/corpus.h"
#include "tests/support/leafbook_bytes.h"

namespace server {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

constexpr std::uint16_t kPort = 8123;
constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";
constexpr std::uint32_t kNow = 1798000000;  // 23 December 2026, 04:26:40

Bytes Picture() {
  Bytes bytes(3000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 13);
  return bytes;
}

// An entry too large to expand at once: its bytes do not compress.
const Bytes& Film() {
  static const Bytes film = corpus::RandomBytes(static_cast<std::size_t>(kExpandAtOnceBytes) + 4096);
  return film;
}

struct Reply {
  int status = 0;
  std::map<std::string, std::string> fields;  // names in lower case
  std::string body;

  // The field's value, or "" when the answer has none.
  std::string Field(const std::string& name) const {
    const auto found = fields.find(name);
    return found == fields.end() ? "" : found->second;
  }
};

// Splits what a connection sent into its answers; `bodiless` says which answers had no body
// although they name a length (HEAD).
std::vector<Reply> ParseReplies(std::string_view sent, const std::vector<bool>& bodiless = {}) {
  std::vector<Reply> replies;
  while (!sent.empty()) {
    Reply reply;
    const std::size_t headEnd = sent.find("\r\n\r\n");
    if (headEnd == std::string_view::npos) {
      ADD_FAILURE() << "an unfinished head: " << sent;
      break;
    }
    std::string_view head = sent.substr(0, headEnd + 2);
    sent.remove_prefix(headEnd + 4);
    reply.status = std::stoi(std::string(head.substr(9, 3)));
    head.remove_prefix(head.find("\r\n") + 2);
    while (!head.empty()) {
      const std::size_t end = head.find("\r\n");
      const std::string_view line = head.substr(0, end);
      const std::size_t colon = line.find(": ");
      reply.fields[platform::AsciiLowerCase(line.substr(0, colon))] = line.substr(colon + 2);
      head.remove_prefix(end + 2);
    }
    const bool noBody = reply.status == 304 || (replies.size() < bodiless.size() && bodiless[replies.size()]);
    const std::size_t length = noBody ? 0 : std::stoul(reply.Field("content-length"));
    reply.body = sent.substr(0, length);
    sent.remove_prefix(length);
    replies.push_back(std::move(reply));
  }
  return replies;
}

class BookServerTest : public testing::Test {
 protected:
  BookServerTest() {
    BookSpec spec;
    spec.texts[package::HeaderText::ProductName] = "Harbour Walk";
    spec.texts[package::HeaderText::HomePage] = "C:\\Book\\index.htm";
    spec.files = {{"C:\\Book\\index.htm", ToBytes("<html><title>Harbour</title>the old harbour</html>")},
                  {"C:\\Book\\pages\\index.htm", ToBytes("<html><title>Pages</title>route list</html>")},
                  {"C:\\Book\\pages\\Caf\xE9.htm", ToBytes("<html><title>Cafe</title>coffee</html>")},
                  {"C:\\Book\\images\\banner.bmp", Picture()},
                  {"C:\\Book\\app.js", ToBytes("import x from './data.json';")},
                  {"C:\\Book\\tool.exe", ToBytes("MZ a program")},
                  {"C:\\Book\\empty.txt", {}},
                  {"C:\\Book\\film.mp4", Film()}};
    source_ = std::make_unique<MemoryBytes>(ComposeLeafbook(spec));
    package::LeafbookProblem problem;
    EXPECT_TRUE(book_.Open(*source_, problem)) << problem.Describe();
    server_ = std::make_unique<BookServer>(book_, kSecret, kPort);
  }

  // Everything one connection sends back for `bytes`, and whether it is still open.
  std::string Exchange(std::string_view bytes, bool* stillOpen = nullptr) {
    HttpConnection connection(*server_, kNow);
    std::string sent;
    // Fed in pieces, as the network hands them over.
    for (std::size_t at = 0; at < bytes.size() || !connection.Waiting().empty();) {
      if (connection.WantsToReceive() && at < bytes.size()) {
        const std::size_t piece = std::min<std::size_t>(1000, bytes.size() - at);
        connection.Received(bytes.substr(at, piece), kNow);
        at += piece;
      } else if (!connection.Waiting().empty()) {
        const std::string_view waiting = connection.Waiting();
        const std::size_t count = std::min<std::size_t>(700, waiting.size());  // partial sends
        sent.append(waiting.substr(0, count));
        connection.Sent(count, kNow);
      } else {
        break;  // it takes no more bytes: drained or over
      }
    }
    if (stillOpen != nullptr) *stillOpen = !connection.SendingDone();
    return sent;
  }

  static std::string Get(std::string_view target, std::string_view fields = "") {
    std::string request = "GET ";
    request.append(target).append(" HTTP/1.1\r\nHost: 127.0.0.1:8123\r\n").append(fields).append("\r\n");
    return request;
  }
  static std::string InBook(std::string_view path) { return std::string("/") + kSecret + "/" + std::string(path); }

  Reply One(std::string_view bytes) {
    const std::vector<Reply> replies = ParseReplies(Exchange(bytes));
    EXPECT_EQ(replies.size(), 1U) << bytes;
    return replies.empty() ? Reply() : replies.front();
  }

  std::unique_ptr<MemoryBytes> source_;
  viewer::Book book_;
  std::unique_ptr<BookServer> server_;
};

TEST_F(BookServerTest, ServesEntriesWithTheirTypeAndTheSafetyFields) {
  const Reply page = One(Get(InBook("index.htm")));
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, "<html><title>Harbour</title>the old harbour</html>");
  EXPECT_EQ(page.fields.at("content-type"), "text/html");
  EXPECT_EQ(page.fields.at("x-content-type-options"), "nosniff");
  EXPECT_EQ(page.fields.at("referrer-policy"), "same-origin");
  EXPECT_EQ(page.fields.at("cross-origin-resource-policy"), "same-origin");
  EXPECT_EQ(page.fields.at("cache-control"), "no-cache");
  EXPECT_EQ(page.fields.at("accept-ranges"), "bytes");
  EXPECT_EQ(page.fields.at("date"), "Wed, 23 Dec 2026 04:26:40 GMT");
  EXPECT_EQ(page.fields.at("etag"), EntryTag(0));

  const Reply picture = One(Get(InBook("images/banner.bmp")));
  EXPECT_EQ(picture.fields.at("content-type"), "image/bmp");
  EXPECT_EQ(ToBytes(picture.body), Picture());
  EXPECT_EQ(One(Get(InBook("app.js"))).fields.at("content-type"), "application/javascript");
  EXPECT_EQ(One(Get(InBook("pages/Caf%E9.htm"))).body, "<html><title>Cafe</title>coffee</html>");
  const Reply empty = One(Get(InBook("empty.txt")));
  EXPECT_EQ(empty.status, 200);
  EXPECT_EQ(empty.fields.at("content-length"), "0");
}

TEST_F(BookServerTest, AnswersWithTheViewersOwnPages) {
  struct Case {
    std::string target;
    int status;
    const char* inBody;
    const char* location;
  };
  const Case cases[] = {
      {InBook(""), 200, "the old harbour", ""},   // the root's index page
      {InBook("pages/"), 200, "route list", ""},  // a folder's index page
      {InBook("pages"), 301, "", "/0123456789abcdef0123456789abcdef/pages/"},
      {std::string("/") + kSecret, 301, "", "/0123456789abcdef0123456789abcdef/"},
      {InBook("nowhere.htm"), 404, "nowhere.htm", ""},  // the missing-page page
      {InBook("tool.exe"), 403, "tool.exe", ""},        // the program's refusal, not its bytes
      {InBook(":search?q=coffee"), 200, "href=\"/0123456789abcdef0123456789abcdef/pages/Caf%E9.htm\"", ""},
      {InBook(":contents"), 200, "action=\"/0123456789abcdef0123456789abcdef/:search\"", ""},
  };
  for (const Case& c : cases) {
    const Reply reply = One(Get(c.target));
    EXPECT_EQ(reply.status, c.status) << c.target;
    EXPECT_THAT(reply.body, HasSubstr(c.inBody)) << c.target;
    EXPECT_EQ(reply.Field("location"), c.location) << c.target;
    EXPECT_THAT(reply.body, testing::Not(HasSubstr("MZ a program"))) << c.target;
    EXPECT_EQ(reply.Field("referrer-policy"), "same-origin") << c.target;
  }
}

TEST_F(BookServerTest, ServesOneRangeOfAGet) {
  struct Case {
    const char* fields;
    int status;
    const char* contentRange;
    std::size_t first;
    std::size_t length;
  };
  const Case cases[] = {
      {"Range: bytes=0-99\r\n", 206, "bytes 0-99/3000", 0, 100},
      {"Range: bytes=2990-\r\n", 206, "bytes 2990-2999/3000", 2990, 10},
      {"Range: bytes=-5\r\n", 206, "bytes 2995-2999/3000", 2995, 5},
      {"Range: bytes=0-\r\n", 206, "bytes 0-2999/3000", 0, 3000},
      {"Range: bytes=3000-\r\n", 416, "bytes */3000", 0, 0},
      {"Range: bytes=-0\r\n", 416, "bytes */3000", 0, 0},
      {"Range: bytes=0-1,4-5\r\n", 200, "", 0, 3000},
      {"Range: pages=1-2\r\n", 200, "", 0, 3000},
      {"Range: bytes=10-19\r\nIf-Range: \"e3\"\r\n", 206, "bytes 10-19/3000", 10, 10},
      {"Range: bytes=10-19\r\nIf-Range: \"stale\"\r\n", 200, "", 0, 3000},
      {"Range: bytes=10-19\r\nIf-Range: Tue, 22 Dec 2026 09:46:40 GMT\r\n", 200, "", 0, 3000},
  };
  const Bytes picture = Picture();
  for (const Case& c : cases) {
    const Reply reply = One(Get(InBook("images/banner.bmp"), c.fields));
    EXPECT_EQ(reply.status, c.status) << c.fields;
    EXPECT_EQ(reply.Field("content-range"), c.contentRange) << c.fields;
    EXPECT_EQ(ToBytes(reply.body), Bytes(picture.begin() + static_cast<std::ptrdiff_t>(c.first),
                                         picture.begin() + static_cast<std::ptrdiff_t>(c.first + c.length)))
        << c.fields;
  }
}

TEST_F(BookServerTest, HeadAnswersAsGetWithoutTheBody) {
  const std::string head =
      "HEAD " + InBook("images/banner.bmp") + " HTTP/1.1\r\nHost: localhost:8123\r\nRange: bytes=0-9\r\n\r\n";
  const std::vector<Reply> replies = ParseReplies(Exchange(head + Get(InBook("index.htm"))), {true, false});
  ASSERT_EQ(replies.size(), 2U);
  EXPECT_EQ(replies[0].status, 200);  // ranges are for GET only
  EXPECT_EQ(replies[0].fields.at("content-length"), "3000");
  EXPECT_EQ(replies[0].body, "");
  EXPECT_EQ(replies[1].body, "<html><title>Harbour</title>the old harbour</html>");
}

TEST_F(BookServerTest, AnswersAMatchingETagWithNotModified) {
  const std::string tag = One(Get(InBook("images/banner.bmp"))).fields.at("etag");
  for (const std::string& condition : {tag, "W/" + tag, "\"x\", " + tag, std::string("*")}) {
    const Reply reply = One(Get(InBook("images/banner.bmp"), "If-None-Match: " + condition + "\r\n"));
    EXPECT_EQ(reply.status, 304) << condition;
    EXPECT_EQ(reply.Field("etag"), tag) << condition;
    EXPECT_EQ(reply.fields.count("content-length"), 0U) << condition;
  }
  EXPECT_EQ(One(Get(InBook("images/banner.bmp"), "If-None-Match: \"e0\"\r\n")).status, 200);
}

TEST_F(BookServerTest, KeepsTheConnectionForSeveralRequests) {
  bool open = false;
  const std::string sent = Exchange(Get(InBook("index.htm")) + Get(InBook("nowhere")) + Get(InBook("pages/")), &open);
  const std::vector<Reply> replies = ParseReplies(sent);
  ASSERT_EQ(replies.size(), 3U);
  EXPECT_EQ(replies[0].status, 200);
  EXPECT_EQ(replies[1].status, 404);
  EXPECT_THAT(replies[2].body, HasSubstr("route list"));
  EXPECT_TRUE(open);

  const std::string closing =
      Exchange(Get(InBook("index.htm"), "Connection: close\r\n") + Get(InBook("index.htm")), &open);
  const std::vector<Reply> closed = ParseReplies(closing);
  ASSERT_EQ(closed.size(), 1U);  // nothing after "close" is answered
  EXPECT_EQ(closed[0].fields.at("connection"), "close");
  EXPECT_FALSE(open);
}

// The attack table: each case gets its refusal, and the server serves a normal request after it.
TEST_F(BookServerTest, RefusesWhatIsNotItsOwnAndGoesOnServing) {
  const std::string host = "Host: 127.0.0.1:8123\r\n";
  const std::string page = InBook("index.htm");
  struct Case {
    const char* name;
    std::string bytes;
    int status;
    bool closes;
  };
  const Case cases[] = {
      {"wrong secret", Get("/0123456789abcdef0123456789abcdee/index.htm"), 404, false},
      {"no secret", Get("/index.htm"), 404, false},
      {"root", Get("/"), 404, false},
      {"foreign host", "GET " + page + " HTTP/1.1\r\nHost: evil.example:8123\r\n\r\n", 403, false},
      {"wrong port", "GET " + page + " HTTP/1.1\r\nHost: 127.0.0.1:8124\r\n\r\n", 403, false},
      {"localhost with a dot", "GET " + page + " HTTP/1.1\r\nHost: localhost.:8123\r\n\r\n", 403, false},
      {"empty host", "GET " + page + " HTTP/1.1\r\nHost:\r\n\r\n", 403, false},
      {"absolute form to another host", "GET http://evil.example:8123" + page + " HTTP/1.1\r\n" + host + "\r\n", 403,
       false},
      {"missing host", "GET " + page + " HTTP/1.1\r\n\r\n", 400, true},
      {"two hosts", "GET " + page + " HTTP/1.1\r\n" + host + host + "\r\n", 400, true},
      {"POST", "POST " + page + " HTTP/1.1\r\n" + host + "Content-Length: 0\r\n\r\n", 405, false},
      {"OPTIONS", "OPTIONS " + page + " HTTP/1.1\r\n" + host + "\r\n", 405, false},
      {"TRACE", "TRACE " + page + " HTTP/1.1\r\n" + host + "\r\n", 405, false},
      {"unknown method", "BREW " + page + " HTTP/1.1\r\n" + host + "\r\n", 501, false},
      {"Transfer-Encoding", "GET " + page + " HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 501,
       true},
      {"a body, then a pipelined GET",
       "GET " + page + " HTTP/1.1\r\n" + host + "Content-Length: 24\r\n\r\n" + Get(InBook("tool.exe")), 400, true},
      {"header obs-fold", "GET " + page + " HTTP/1.1\r\n" + host + "X: a\r\n b\r\n\r\n", 400, true},
      {"bare CR", "GET " + page + " HTTP/1.1\r\n" + host + "X: a\rb\r\n\r\n", 400, true},
      {"traversal", Get(InBook("../../etc/passwd")), 400, true},
      {"encoded traversal", Get(InBook("%2e%2e/%2e%2e/etc/passwd")), 400, true},
      {"encoded NUL", Get(InBook("index.htm%00.txt")), 400, true},
      {"raw NUL", "GET " + page + std::string("\0 HTTP/1.1\r\n", 12) + host + "\r\n", 400, true},
      {"double encoding", Get(InBook("%252e%252e/index.htm")), 404, false},
      {"overlong UTF-8 slash", Get(InBook("pages%c0%afindex.htm")), 404, false},
      {"10 000 headers",
       "GET " + page + " HTTP/1.1\r\n" + host +
           [] {
             std::string fields;
             for (int i = 0; i < 10000; ++i) fields += "A: b\r\n";
             return fields;
           }() +
           "\r\n",
       431, true},
      {"64 KiB address", Get(InBook(std::string(65536, 'a'))), 414, true},
      {"HTTP/2.0", "GET " + page + " HTTP/2.0\r\n" + host + "\r\n", 505, true},
  };
  for (const Case& c : cases) {
    bool open = false;
    const std::vector<Reply> replies = ParseReplies(Exchange(c.bytes, &open));
    ASSERT_FALSE(replies.empty()) << c.name;
    EXPECT_EQ(replies.front().status, c.status) << c.name;
    EXPECT_EQ(!open, c.closes) << c.name;
    EXPECT_THAT(replies.front().body, testing::Not(HasSubstr("harbour"))) << c.name;
    EXPECT_EQ(replies.front().Field("allow"), replies.front().status == 405 ? "GET, HEAD" : "") << c.name;
    EXPECT_EQ(One(Get(page)).status, 200) << "after " << c.name;
  }
}

TEST_F(BookServerTest, ClosesAConnectionThatOutstaysItsDeadline) {
  HttpConnection connection(*server_, kNow);
  connection.Received("GET / HTTP/1.1\r\n", kNow + 1);
  connection.Received("X: y\r\n", kNow + kIdleSeconds - 1);  // a byte now and then does not help
  EXPECT_FALSE(connection.Over(kNow + kIdleSeconds - 1));
  EXPECT_TRUE(connection.Over(kNow + kIdleSeconds));
}

// Makes the answers handed to it on the test's thread, when the server collects them.
class StepWorker final : public IAnswerWorker {
 public:
  explicit StepWorker(viewer::Book& book) : book_(book) {}

  void Start(std::uint32_t job, viewer::ProtocolAnswer answer, std::string_view root) override {
    started_.emplace_back(job, std::move(answer));
    root_ = root;
    ++starts;
  }
  void TakeMade(std::vector<MadeAnswer>& made) override {
    for (MadeAnswer& job : started_) {
      viewer::ExpandPendingAnswer(book_, *tables_, job.second, root_);
      made.push_back(std::move(job));
    }
    started_.clear();
  }

  int starts = 0;

 private:
  viewer::Book& book_;
  std::unique_ptr<compression::LzhDecoderTables> tables_ = std::make_unique<compression::LzhDecoderTables>();
  std::vector<MadeAnswer> started_;
  std::string root_;
};

// What `connection` sends until it waits for more.
std::string SentBy(HttpConnection& connection) {
  std::string sent;
  for (std::string_view waiting = connection.Waiting(); !waiting.empty(); waiting = connection.Waiting()) {
    sent.append(waiting);
    connection.Sent(waiting.size(), kNow);
  }
  return sent;
}

class WorkerServerTest : public BookServerTest {
 protected:
  WorkerServerTest() { server_ = std::make_unique<BookServer>(book_, kSecret, kPort, kDefaultCacheBytes, &worker_); }

  StepWorker worker_{book_};
};

TEST_F(WorkerServerTest, AnswersOtherRequestsWhileALargeEntryOrASearchIsMade) {
  HttpConnection film(*server_, kNow);
  HttpConnection part(*server_, kNow);
  HttpConnection search(*server_, kNow);
  film.Received(Get(InBook("film.mp4")), kNow);
  part.Received(Get(InBook("film.mp4"), "Range: bytes=10-19\r\n"), kNow);
  search.Received(Get(InBook(":search?q=coffee")), kNow);
  for (HttpConnection* waiting : {&film, &part, &search}) {
    EXPECT_NE(waiting->AwaitedJob(), 0U);
    EXPECT_TRUE(waiting->Waiting().empty());
    EXPECT_FALSE(waiting->WantsToReceive());
    EXPECT_FALSE(waiting->Over(kNow + kIdleSeconds));  // its deadline waits with it
  }
  EXPECT_EQ(film.AwaitedJob(), part.AwaitedJob());  // one expansion for both
  EXPECT_EQ(worker_.starts, 2);
  EXPECT_TRUE(server_->Working());
  EXPECT_EQ(One(Get(InBook("index.htm"))).body, "<html><title>Harbour</title>the old harbour</html>");

  const std::vector<std::uint32_t> made = server_->CollectMadeAnswers();
  EXPECT_EQ(made.size(), 2U);
  EXPECT_FALSE(server_->Working());
  for (HttpConnection* waiting : {&film, &part, &search}) waiting->JobMade(kNow);
  const std::vector<Reply> whole = ParseReplies(SentBy(film));
  ASSERT_EQ(whole.size(), 1U);
  EXPECT_EQ(whole[0].status, 200);
  EXPECT_EQ(ToBytes(whole[0].body), Film());
  const std::vector<Reply> range = ParseReplies(SentBy(part));
  ASSERT_EQ(range.size(), 1U);
  EXPECT_EQ(range[0].status, 206);
  EXPECT_EQ(ToBytes(range[0].body), Bytes(Film().begin() + 10, Film().begin() + 20));
  const std::vector<Reply> results = ParseReplies(SentBy(search));
  ASSERT_EQ(results.size(), 1U);
  EXPECT_EQ(results[0].status, 200);
  EXPECT_THAT(results[0].body, HasSubstr("Caf%E9.htm"));
  EXPECT_TRUE(film.WantsToReceive());  // kept open for the next request

  // Expanded once: the next request is answered from the cache, without the worker.
  EXPECT_EQ(ToBytes(One(Get(InBook("film.mp4"))).body), Film());
  EXPECT_EQ(worker_.starts, 2);
}

TEST_F(BookServerTest, ThreadedWorkerMakesAnswersInTheOrderStarted) {
  ThreadedAnswerWorker worker(book_);
  for (const char* address : {"leafbook://book/film.mp4", "leafbook://book/:search?q=harbour"}) {
    viewer::ProtocolAnswer answer = viewer::AnswerRequest(book_, address, -1, "/s/");
    ASSERT_TRUE(answer.pending) << address;
    worker.Start(answer.kind == viewer::ProtocolAnswer::Kind::Entry ? 7 : 8, std::move(answer), "/s/");
  }
  std::vector<MadeAnswer> made;
  for (int look = 0; look < 2000 && made.size() < 2; ++look) {
    worker.TakeMade(made);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(made.size(), 2U);
  EXPECT_EQ(made[0].first, 7U);
  EXPECT_EQ(Bytes(made[0].second.Data(), made[0].second.Data() + made[0].second.Size()), Film());
  EXPECT_EQ(made[1].first, 8U);
  EXPECT_THAT(made[1].second.page, HasSubstr("href=\"/s/index.htm\""));
}

TEST(EntryCacheTest, LetsTheLeastRecentlyUsedGoWithinItsLimit) {
  auto file = [](std::int32_t size) {
    package::ExpandedFile expanded;
    expanded.size = size;
    return SharedFile(std::move(expanded));
  };
  EntryCache cache(100);
  cache.Keep(1, file(40));
  cache.Keep(2, file(40));
  ASSERT_TRUE(cache.Find(1).IsSet());  // 1 is now the most recently used
  cache.Keep(3, file(40));
  EXPECT_TRUE(cache.Find(1).IsSet());
  EXPECT_FALSE(cache.Find(2).IsSet());
  EXPECT_TRUE(cache.Find(3).IsSet());
  EXPECT_EQ(cache.HeldBytes(), 80);
  cache.Keep(4, file(101));  // larger than the whole cache: not kept
  EXPECT_FALSE(cache.Find(4).IsSet());
  EXPECT_EQ(cache.HeldBytes(), 80);
}

}  // namespace
}  // namespace server
