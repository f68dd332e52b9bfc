#include "server/http_request.h"

#include "platform/ascii_case.h"

namespace server {

namespace {

// The characters of a method or field name (RFC 9110 "tchar").
bool IsTokenCharacter(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (!IsTokenCharacter(c)) return false;
  return true;
}

// Field values may hold TAB, visible ASCII and bytes beyond ASCII; never CR, LF, NUL, DEL or
// another control byte.
bool IsValueText(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7F) return false;
  }
  return true;
}

// A request target is visible ASCII only: browsers percent-encode everything else.
bool IsTargetText(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c <= 0x20 || c >= 0x7F) return false;
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

HeadOutcome Refuse(int status, const char* reason) {
  HeadOutcome outcome;
  outcome.status = HeadStatus::Refused;
  outcome.refusal = status;
  outcome.reason = reason;
  return outcome;
}

void JoinListField(std::string& joined, bool& present, std::string_view value) {
  if (present) joined += ", ";
  joined += value;
  present = true;
}

// "Connection: close" ends the connection after the answer; "keep-alive" keeps an HTTP/1.0
// client's open.
void ReadConnectionField(std::string_view value, HttpRequest& request) {
  while (!value.empty()) {
    const std::size_t comma = value.find(',');
    const std::string_view option = TrimBlanks(value.substr(0, comma));
    if (platform::SameTextIgnoringAsciiCase(option, "close")) request.keepAlive = false;
    if (platform::SameTextIgnoringAsciiCase(option, "keep-alive")) request.keepAlive = true;
    value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
  }
}

// The request line: method SP target SP version, single spaces.
HeadOutcome ReadRequestLine(std::string_view line, HttpRequest& request, bool& http10) {
  const std::size_t firstSpace = line.find(' ');
  const std::size_t secondSpace = firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
  if (secondSpace == std::string_view::npos) return Refuse(400, "malformed request line");
  const std::string_view method = line.substr(0, firstSpace);
  const std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  const std::string_view version = line.substr(secondSpace + 1);
  if (!IsToken(method) || !IsTargetText(target)) return Refuse(400, "malformed request line");
  if (version == "HTTP/1.1" || version == "HTTP/1.0") {
    http10 = version == "HTTP/1.0";
  } else {
    const bool versionShape = version.size() == 8 && version.substr(0, 5) == "HTTP/" && version[6] == '.' &&
                              version[5] >= '0' && version[5] <= '9' && version[7] >= '0' && version[7] <= '9';
    return versionShape ? Refuse(505, "HTTP version not supported") : Refuse(400, "malformed request line");
  }
  request.methodName = method;
  request.method = method == "GET" ? Method::Get : method == "HEAD" ? Method::Head : Method::Other;
  request.target = target;
  return HeadOutcome{HeadStatus::Complete};
}

// One header field line: name ':' OWS value OWS.
HeadOutcome ReadField(std::string_view line, HttpRequest& request, bool& hasContentLength) {
  if (line.front() == ' ' || line.front() == '\t') return Refuse(400, "folded header line");
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) return Refuse(400, "malformed header line");
  const std::string_view name = line.substr(0, colon);
  const std::string_view value = TrimBlanks(line.substr(colon + 1));
  if (!IsValueText(value)) return Refuse(400, "control character in a header");
  auto is = [name](std::string_view known) { return platform::SameTextIgnoringAsciiCase(name, known); };
  if (is("Host")) {
    if (request.hasHost) return Refuse(400, "more than one Host header");
    request.host = value;
    request.hasHost = true;
  } else if (is("Content-Length")) {
    if (hasContentLength) return Refuse(400, "more than one Content-Length header");
    hasContentLength = true;
    if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos)
      return Refuse(400, "malformed Content-Length");
    // Digits are checked, never converted: a length of any size is refused without a number.
    if (value.find_first_not_of('0') != std::string_view::npos) return Refuse(400, "a request body is not accepted");
  } else if (is("Transfer-Encoding")) {
    return Refuse(501, "Transfer-Encoding is not supported");
  } else if (is("Range")) {
    JoinListField(request.range, request.hasRange, value);
  } else if (is("If-None-Match")) {
    bool joined = !request.ifNoneMatch.empty();
    JoinListField(request.ifNoneMatch, joined, value);
  } else if (is("If-Range")) {
    JoinListField(request.ifRange, request.hasIfRange, value);
  } else if (is("Connection")) {
    ReadConnectionField(value, request);
  }
  return HeadOutcome{HeadStatus::Complete};
}

// An absolute-form target "http://authority/path?query": the authority becomes the host (the
// Host field is then passed over) and the path and query the target.
void TakeAbsoluteForm(HttpRequest& request) {
  constexpr std::string_view kScheme = "http://";
  if (request.target.size() < kScheme.size() ||
      !platform::SameTextIgnoringAsciiCase(std::string_view(request.target).substr(0, kScheme.size()), kScheme))
    return;
  const std::string_view rest = std::string_view(request.target).substr(kScheme.size());
  const std::size_t pathStart = rest.find_first_of("/?");
  request.host = rest.substr(0, pathStart);
  request.hasHost = true;
  const std::string_view tail = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
  std::string path;
  if (tail.empty() || tail.front() == '?') path = "/";
  path += tail;
  request.target = std::move(path);
}

}  // namespace

HeadOutcome ReadRequestHead(std::string_view received, HttpRequest& request) {
  request = HttpRequest();
  bool http10 = false;
  bool hasContentLength = false;
  bool requestLineRead = false;
  std::size_t fields = 0;
  std::size_t lineStart = 0;
  while (true) {
    const std::size_t lineEnd = received.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) {
      if (received.size() < kMaxRequestHead) return HeadOutcome{};
      return requestLineRead ? Refuse(431, "request header fields too large") : Refuse(414, "URI too long");
    }
    if (lineEnd >= kMaxRequestHead)
      return requestLineRead ? Refuse(431, "request header fields too large") : Refuse(414, "URI too long");
    std::string_view line = received.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find('\r') != std::string_view::npos) return Refuse(400, "bare CR in the request");
    if (!requestLineRead) {
      if (line.empty()) continue;  // empty lines before the request line are passed over
      const HeadOutcome outcome = ReadRequestLine(line, request, http10);
      if (outcome.status != HeadStatus::Complete) return outcome;
      request.keepAlive = !http10;
      requestLineRead = true;
      continue;
    }
    if (line.empty()) break;
    if (++fields > kMaxHeaderFields) return Refuse(431, "too many header fields");
    const HeadOutcome outcome = ReadField(line, request, hasContentLength);
    if (outcome.status != HeadStatus::Complete) return outcome;
  }
  if (!request.hasHost) return Refuse(400, "missing Host header");
  TakeAbsoluteForm(request);
  HeadOutcome outcome;
  outcome.status = HeadStatus::Complete;
  outcome.length = lineStart;
  return outcome;
}

bool IsKnownMethod(std::string_view name) {
  constexpr std::string_view kKnown[] = {"POST", "PUT", "DELETE", "CONNECT", "OPTIONS", "TRACE", "PATCH"};
  for (const std::string_view known : kKnown)
    if (name == known) return true;
  return false;
}

}  // namespace server
