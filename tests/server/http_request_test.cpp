#include "server/http_request.h"

#include <gtest/gtest.h>

#include <string>

namespace server {
namespace {

TEST(ReadRequestHead, ReadsTheFieldsTheServerActsOn) {
  HttpRequest request;
  const std::string head =
      "GET /s/a.htm?q=1 HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nrange:  bytes=0-9 \r\nIf-None-Match: \"e1\"\r\n"
      "If-None-Match: \"e2\"\r\nIf-Range: \"e1\"\r\nX-Other: Range: bytes=5-6\r\nCookie: a=b\r\n\r\nGET /next";
  const HeadOutcome outcome = ReadRequestHead(head, request);
  ASSERT_EQ(outcome.status, HeadStatus::Complete) << outcome.reason;
  EXPECT_EQ(outcome.length, head.find("GET /next"));
  EXPECT_EQ(request.method, Method::Get);
  EXPECT_EQ(request.target, "/s/a.htm?q=1");
  EXPECT_EQ(request.host, "127.0.0.1:8080");
  EXPECT_EQ(request.range, "bytes=0-9");  // a value that holds "Range:" is no Range field
  EXPECT_EQ(request.ifNoneMatch, "\"e1\", \"e2\"");
  EXPECT_EQ(request.ifRange, "\"e1\"");
  EXPECT_TRUE(request.keepAlive);
}

TEST(ReadRequestHead, AcceptsTheFormsBrowsersAndToolsSend) {
  struct Case {
    const char* name;
    std::string head;
    Method method;
    const char* target;
    const char* host;
    bool keepAlive;
  };
  const Case cases[] = {
      {"bare LF line ends", "HEAD /x HTTP/1.1\nHost: h\n\n", Method::Head, "/x", "h", true},
      {"empty lines before the request", "\r\n\r\nGET / HTTP/1.1\r\nHost: h\r\n\r\n", Method::Get, "/", "h", true},
      {"HTTP/1.0 closes by default", "GET / HTTP/1.0\r\nHost: h\r\n\r\n", Method::Get, "/", "h", false},
      {"HTTP/1.0 keep-alive", "GET / HTTP/1.0\r\nHost: h\r\nConnection: Keep-Alive\r\n\r\n", Method::Get, "/", "h",
       true},
      {"Connection: close", "GET / HTTP/1.1\r\nHost: h\r\nConnection: TE, close\r\n\r\n", Method::Get, "/", "h", false},
      {"Content-Length: 0 is no body", "GET / HTTP/1.1\r\nHost: h\r\nContent-Length: 00\r\n\r\n", Method::Get, "/", "h",
       true},
      {"absolute form takes its authority", "GET http://127.0.0.1:9/s/a?b HTTP/1.1\r\nHost: evil\r\n\r\n", Method::Get,
       "/s/a?b", "127.0.0.1:9", true},
      {"absolute form without a path", "GET HTTP://h:1 HTTP/1.1\r\nHost: h:1\r\n\r\n", Method::Get, "/", "h:1", true},
      {"other methods are left to the caller", "POST /x HTTP/1.1\r\nHost: h\r\n\r\n", Method::Other, "/x", "h", true},
      {"values may hold TAB and bytes beyond ASCII", "GET / HTTP/1.1\r\nHost: h\r\nX: a\tb\xE9\r\n\r\n", Method::Get,
       "/", "h", true},
  };
  for (const Case& c : cases) {
    HttpRequest request;
    const HeadOutcome outcome = ReadRequestHead(c.head, request);
    ASSERT_EQ(outcome.status, HeadStatus::Complete) << c.name << ": " << outcome.reason;
    EXPECT_EQ(outcome.length, c.head.size()) << c.name;
    EXPECT_EQ(request.method, c.method) << c.name;
    EXPECT_EQ(request.target, c.target) << c.name;
    EXPECT_EQ(request.host, c.host) << c.name;
    EXPECT_EQ(request.keepAlive, c.keepAlive) << c.name;
  }
}

TEST(ReadRequestHead, WaitsForTheEndOfAHeadWithinTheLimit) {
  for (const std::string partial :
       {"", "GET / HTTP/1.1", "GET / HTTP/1.1\r\nHost: h\r\n", "GET / HTTP/1.1\r\nHost: h\r\n\r"}) {
    HttpRequest request;
    EXPECT_EQ(ReadRequestHead(partial, request).status, HeadStatus::Incomplete) << partial;
  }
}

TEST(ReadRequestHead, RefusesWhatCouldBeReadTwoWays) {
  const std::string host = "Host: h\r\n";
  struct Case {
    const char* name;
    std::string head;
    int refusal;
  };
  const Case cases[] = {
      {"no Host", "GET / HTTP/1.1\r\n\r\n", 400},
      {"two Hosts", "GET / HTTP/1.1\r\nHost: a\r\nHost: a\r\n\r\n", 400},
      {"space before the colon", "GET / HTTP/1.1\r\nHost : h\r\n\r\n", 400},
      {"folded line", "GET / HTTP/1.1\r\n" + host + "X: a\r\n b\r\n\r\n", 400},
      {"line without colon", "GET / HTTP/1.1\r\n" + host + "Range bytes=0-1\r\n\r\n", 400},
      {"bare CR in a field", "GET / HTTP/1.1\r\n" + host + "X: a\rb\r\n\r\n", 400},
      {"bare CR ends the request line", "GET / HTTP/1.1\rHost: h\r\n\r\n", 400},
      {"NUL in a field", "GET / HTTP/1.1\r\n" + host + std::string("X: a\0b\r\n\r\n", 10), 400},
      {"control byte in the target", "GET /a\x01 HTTP/1.1\r\n" + host + "\r\n", 400},
      {"byte beyond ASCII in the target", "GET /caf\xE9 HTTP/1.1\r\n" + host + "\r\n", 400},
      {"two spaces", "GET  / HTTP/1.1\r\n" + host + "\r\n", 400},
      {"no version", "GET /\r\n" + host + "\r\n", 400},
      {"lower-case version", "GET / http/1.1\r\n" + host + "\r\n", 400},
      {"HTTP/2.0", "GET / HTTP/2.0\r\n" + host + "\r\n", 505},
      {"HTTP/0.9", "GET / HTTP/0.9\r\n" + host + "\r\n", 505},
      {"method with a slash", "G/ET / HTTP/1.1\r\n" + host + "\r\n", 400},
      {"Transfer-Encoding", "GET / HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n", 501},
      {"Content-Length and Transfer-Encoding",
       "POST / HTTP/1.1\r\n" + host + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
      {"two Content-Lengths", "GET / HTTP/1.1\r\n" + host + "Content-Length: 0\r\nContent-Length: 0\r\n\r\n", 400},
      {"a body on GET", "GET / HTTP/1.1\r\n" + host + "Content-Length: 5\r\n\r\nhello", 400},
      {"a length past any number", "GET / HTTP/1.1\r\n" + host + "Content-Length: 99999999999999999999\r\n\r\n", 400},
      {"a signed length", "GET / HTTP/1.1\r\n" + host + "Content-Length: +0\r\n\r\n", 400},
      {"a 64 KiB target", "GET /" + std::string(65536, 'a') + " HTTP/1.1\r\n" + host + "\r\n", 414},
      {"a 1 MiB field", "GET / HTTP/1.1\r\n" + host + "X: " + std::string(1 << 20, 'a') + "\r\n\r\n", 431},
      {"an unfinished request line past the limit", "GET /" + std::string(kMaxRequestHead, 'a'), 414},
      {"an unfinished head past the limit", "GET / HTTP/1.1\r\n" + host + std::string(kMaxRequestHead, 'a'), 431},
  };
  for (const Case& c : cases) {
    HttpRequest request;
    const HeadOutcome outcome = ReadRequestHead(c.head, request);
    EXPECT_EQ(outcome.status, HeadStatus::Refused) << c.name;
    EXPECT_EQ(outcome.refusal, c.refusal) << c.name;
  }
}

TEST(ReadRequestHead, BoundsTheNumberOfFields) {
  std::string head = "GET / HTTP/1.1\r\nHost: h\r\n";
  for (std::size_t field = 1; field < kMaxHeaderFields; ++field) head += "A: b\r\n";
  HttpRequest request;
  EXPECT_EQ(ReadRequestHead(head + "\r\n", request).status, HeadStatus::Complete);
  const HeadOutcome tooMany = ReadRequestHead(head + "A: b\r\n\r\n", request);
  EXPECT_EQ(tooMany.status, HeadStatus::Refused);
  EXPECT_EQ(tooMany.refusal, 431);
}

TEST(IsKnownMethod, SeparatesMethodsWeRefuseFromUnknownOnes) {
  for (const char* known : {"POST", "PUT", "DELETE", "OPTIONS", "TRACE", "PATCH", "CONNECT"})
    EXPECT_TRUE(IsKnownMethod(known)) << known;
  for (const char* unknown : {"BREW", "get", "PROPFIND"}) EXPECT_FALSE(IsKnownMethod(unknown)) << unknown;
}

}  // namespace
}  // namespace server
