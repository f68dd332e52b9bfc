#pragma once
// One answer of the loopback server as it goes out: the head as text, then the body, which is
// an expanded entry (shared with the server's cache) or a page of the server's own.

#include <cstdint>
#include <string>
#include <string_view>

#include "server/shared_file.h"

namespace server {

struct HttpReply {
  int status = 200;
  std::string head;              // status line and fields, the empty line included
  SharedFile file;               // the body is this entry's bytes, when set
  std::string page;              // else the body is this page
  std::int64_t bodyStart = 0;    // the part of the body that is sent
  std::int64_t bodyLength = 0;   // (0 for HEAD and 304)
  bool closeAfter = false;       // the connection ends after this answer
  std::uint32_t awaitedJob = 0;  // not 0: no answer yet, it is being made as this job

  const char* Body() const {
    return file.IsSet() ? reinterpret_cast<const char*>(file.File().bytes.get()) + bodyStart : page.data() + bodyStart;
  }
};

// Starts `reply.head` with the status line of `reply.status`, the Date (`now`: seconds since
// 1970, UTC) and the fields every answer carries: no sniffing of types, no referrer beyond our
// own pages (links to the web must not carry the secret), no embedding by other sites' pages.
void StartHead(HttpReply& reply, std::uint32_t now);
// Appends the field "name: value".
void AddField(HttpReply& reply, std::string_view name, std::string_view value);
// Ends the head with Content-Length `contentLength` and, when the reply closes the connection,
// "Connection: close".
void EndHead(HttpReply& reply, std::int64_t contentLength);

// A whole short answer: status `status` with `text` as its plain-text body (nothing when
// `withBody` is false, for HEAD), and "Connection: close" when `close`.
HttpReply TextReply(int status, std::string_view text, bool withBody, bool close, std::uint32_t now);

// `now` as an HTTP date: "Sun, 06 Nov 1994 08:49:37 GMT".
std::string HttpDate(std::uint32_t now);

}  // namespace server
