#pragma once
// The head of one HTTP/1.1 request, read strictly from the bytes a connection received. Only
// what the loopback server needs is kept: the method, the target, and the few header fields
// it acts on. Anything the server would have to guess at (bodies, transfer codings, folded or
// doubled fields, bytes a header may not hold) is refused, so that no two readers of the same
// bytes can disagree about where a request ends.

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

// The longest request head (request line and header fields) taken, in bytes: room for the
// cookies that other programs on the loopback leave for the address (cookies ignore ports).
inline constexpr std::size_t kMaxRequestHead = 8192;
// The most header fields taken in one request.
inline constexpr std::size_t kMaxHeaderFields = 100;

enum class Method { Get, Head, Other };

struct HttpRequest {
  Method method = Method::Other;
  std::string methodName;  // as sent
  std::string target;      // as sent: origin form "/a/b?q", or the path and query of an absolute form
  std::string host;        // the Host field, or the authority of an absolute-form target
  bool hasHost = false;
  std::string range;  // the Range field, when `hasRange`
  bool hasRange = false;
  std::string ifNoneMatch;  // every If-None-Match field, joined by ", "
  std::string ifRange;      // the If-Range field, when `hasIfRange`
  bool hasIfRange = false;
  bool keepAlive = true;  // HTTP/1.1 without "Connection: close", or HTTP/1.0 with "keep-alive"
};

enum class HeadStatus {
  Incomplete,  // no full head yet, and within the limits: wait for more bytes
  Complete,    // `request` holds the head; `length` bytes of the buffer were its
  Refused,     // answer `refusal` with `reason` and close the connection
};

struct HeadOutcome {
  HeadStatus status = HeadStatus::Incomplete;
  std::size_t length = 0;   // Complete: the bytes of the head, its closing empty line included
  int refusal = 0;          // Refused: the status code (400, 405, 414, 431, 501, 505)
  const char* reason = "";  // Refused: a short text for the answer's body
};

// Reads the request head at the start of `received`. A line may end in CR LF or a bare LF; a
// bare CR, a control byte (other than TAB in a value), a field name followed by a space, a
// folded line, a line without ':' or a malformed request line is refused with 400; an
// unsupported HTTP version with 505; a request with a body (Content-Length other than 0) or a
// Transfer-Encoding, which this server never reads, with 400 or 501; a missing or doubled Host
// or a doubled Content-Length with 400; a head longer than kMaxRequestHead with 431 (414 while
// the request line is still unfinished), more than kMaxHeaderFields fields with 431. Empty
// lines before the request line are passed over. An absolute-form target
// ("http://127.0.0.1:8080/a") becomes its path and query, its authority the host. Methods
// other than GET and HEAD come back Complete with Method::Other, for the caller to answer 405
// or 501; the target's form is the caller's to check. Repeated Range, If-None-Match and
// If-Range fields are joined as one list.
HeadOutcome ReadRequestHead(std::string_view received, HttpRequest& request);

// True when `name` is a method this server knows and does not allow (POST, PUT, ...): those
// get 405 with "Allow: GET, HEAD"; an unknown method gets 501.
bool IsKnownMethod(std::string_view name);

}  // namespace server
