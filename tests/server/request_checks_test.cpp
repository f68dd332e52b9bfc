#include "server/request_checks.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(IsOwnHost, TakesOnlyTheLoopbackAddressAndLocalhostWithOurPort) {
  for (const char* own : {"127.0.0.1:8080", "localhost:8080", "LocalHost:8080"})
    EXPECT_TRUE(IsOwnHost(own, 8080)) << own;
  for (const char* foreign :
       {"", "127.0.0.1", "localhost", "127.0.0.1:8081", "127.0.0.1:08080", "localhost.:8080", "127.0.0.1.:8080",
        "[::1]:8080", "127.1:8080", "2130706433:8080", "user@127.0.0.1:8080", "evil.example:8080",
        "127.0.0.1.evil.example:8080", "localhost:8080:8080", "127.0.0.1:8080 "})
    EXPECT_FALSE(IsOwnHost(foreign, 8080)) << foreign;
}

TEST(SameSecret, NeedsEveryByteAndTheLength) {
  EXPECT_TRUE(SameSecret("0123abcd", "0123abcd"));
  for (const char* guess : {"", "0123abc", "0123abcd0", "0123abce", "1123abcd", "0123ABCD"})
    EXPECT_FALSE(SameSecret(guess, "0123abcd")) << guess;
}

TEST(ReadBookTarget, MapsTheSecretPathsToTheBookAndRefusesTheRest) {
  using Kind = BookTarget::Kind;
  struct Case {
    const char* target;
    Kind kind;
    const char* address;
  };
  const Case cases[] = {
      {"/s3cr3t/", Kind::Book, "leafbook://book/"},
      {"/s3cr3t/pages/route.htm", Kind::Book, "leafbook://book/pages/route.htm"},
      {"/s3cr3t/Caf%C3%A9%20x.htm?q=a+b", Kind::Book, "leafbook://book/Caf%C3%A9%20x.htm?q=a+b"},
      {"/s3cr3t/a%2fb.htm", Kind::Book, "leafbook://book/a%2fb.htm"},        // still inside the book
      {"/s3cr3t/%252e%252e/x", Kind::Book, "leafbook://book/%252e%252e/x"},  // decoded once: "%2e%2e"
      {"/s3cr3t/%c0%af", Kind::Book, "leafbook://book/%c0%af"},
      {"/s3cr3t", Kind::AddSlash, ""},
      {"/s3cr3t?x", Kind::AddSlash, ""},
      {"/", Kind::NotOurs, ""},
      {"/index.htm", Kind::NotOurs, ""},
      {"/s3cr3/index.htm", Kind::NotOurs, ""},
      {"/s3cr3tt/index.htm", Kind::NotOurs, ""},
      {"/S3CR3T/index.htm", Kind::NotOurs, ""},
      {"//s3cr3t/index.htm", Kind::NotOurs, ""},
      {"s3cr3t/index.htm", Kind::Malformed, ""},
      {"*", Kind::Malformed, ""},
      {"/s3cr3t/../x", Kind::Malformed, ""},
      {"/s3cr3t/a/./x", Kind::Malformed, ""},
      {"/s3cr3t/%2e%2e/x", Kind::Malformed, ""},
      {"/s3cr3t/.%2E/x", Kind::Malformed, ""},
      {"/s3cr3t/a%5c..%5cx", Kind::Malformed, ""},
      {"/s3cr3t/a\\..\\x", Kind::Malformed, ""},
      {"/s3cr3t/..", Kind::Malformed, ""},
      {"/s3cr3t/a.txt%00.html", Kind::Malformed, ""},
      {"/s3cr3t/a%0", Kind::Malformed, ""},
      {"/s3cr3t/a%zz", Kind::Malformed, ""},
  };
  for (const Case& c : cases) {
    const BookTarget target = ReadBookTarget(c.target, "s3cr3t");
    EXPECT_EQ(target.kind, c.kind) << c.target;
    EXPECT_EQ(target.address, c.address) << c.target;
  }
}

}  // namespace
}  // namespace server
