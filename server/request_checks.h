#pragma once
// What a request must show before the book answers it. Any program on the machine can reach
// the loopback, and any web page in the reader's browser can make it send requests there, so
// the server answers only requests that name its own address (the Host field: a page reaching
// us through a name of its own, DNS rebinding, shows its name there) and that know the secret
// first segment of every address of the book, which only the reader's browser was given.

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

// True when `host` (a Host field) names this server: "127.0.0.1:<port>" or "localhost:<port>"
// (that name in any letter case), the port written without leading zeros; no other spelling of
// the loopback (a final dot, "127.1", a decimal or IPv6 form, user information).
bool IsOwnHost(std::string_view host, std::uint16_t port);

// True when `candidate` is `secret`, compared in a time that depends only on the secret's
// length, so that timing the answers tells nothing about how much of a guess was right.
bool SameSecret(std::string_view candidate, std::string_view secret);

struct BookTarget {
  enum class Kind {
    Book,       // `address` is the book's address (our scheme) that the target names
    AddSlash,   // the target is the secret alone: sent on to "/<secret>/"
    NotOurs,    // the first segment is not the secret: a plain 404 that says nothing of the book
    Malformed,  // 400: a path that is no origin form, a broken or NUL escape, a "." or ".." segment
  };
  Kind kind = Kind::NotOurs;
  std::string address;
};

// The book's address for the request target `target` ("/<secret>/<path>?<query>", the path
// still percent-encoded): "leafbook://book/<path>?<query>", its one percent-decoding left to
// the protocol's answer. Paths with "." or ".." segments (also encoded, or with '\' between
// them) are refused although the book's addresses never climb above its root: browsers take
// such segments out before they ask, so only a hand-made request holds them.
BookTarget ReadBookTarget(std::string_view target, std::string_view secret);

}  // namespace server
