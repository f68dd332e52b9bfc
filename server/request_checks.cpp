#include "server/request_checks.h"

#include "platform/ascii_case.h"
#include "platform/text_pieces.h"
#include "viewer/book_url.h"

namespace server {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDotSegment(std::string_view segment) { return segment == "." || segment == ".."; }

// True when the percent-encoded `path` decodes cleanly: every '%' starts a two-digit escape,
// none decodes to NUL, and no segment ('/' or '\' between them) is "." or "..".
bool IsCleanPath(std::string_view path) {
  std::string segment;
  for (std::size_t index = 0; index <= path.size(); ++index) {
    char c = index < path.size() ? path[index] : '/';
    if (c == '%') {
      if (index + 2 >= path.size()) return false;
      const int high = HexValue(path[index + 1]);
      const int low = HexValue(path[index + 2]);
      if (high < 0 || low < 0) return false;
      c = static_cast<char>(high * 16 + low);
      if (c == '\0') return false;
      index += 2;
    }
    if (c == '/' || c == '\\') {
      if (IsDotSegment(segment)) return false;
      segment.clear();
    } else {
      segment.push_back(c);
    }
  }
  return true;
}

}  // namespace

bool IsOwnHost(std::string_view host, std::uint16_t port) {
  const std::size_t colon = host.rfind(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view name = host.substr(0, colon);
  std::string expectedPort;
  platform::AppendDecimal(expectedPort, port);
  return host.substr(colon + 1) == expectedPort &&
         (name == "127.0.0.1" || platform::SameTextIgnoringAsciiCase(name, "localhost"));
}

bool SameSecret(std::string_view candidate, std::string_view secret) {
  unsigned difference = candidate.size() == secret.size() ? 0U : 1U;
  for (std::size_t index = 0; index < secret.size(); ++index) {
    const char given = index < candidate.size() ? candidate[index] : '\0';
    difference |= static_cast<unsigned char>(given ^ secret[index]);
  }
  return difference == 0;
}

BookTarget ReadBookTarget(std::string_view target, std::string_view secret) {
  BookTarget result;
  if (target.empty() || target.front() != '/') {
    result.kind = BookTarget::Kind::Malformed;
    return result;
  }
  const std::size_t queryStart = target.find('?');
  const std::string_view path = target.substr(1, queryStart == std::string_view::npos ? queryStart : queryStart - 1);
  const std::size_t slash = path.find('/');
  if (!SameSecret(path.substr(0, slash), secret)) return result;
  if (slash == std::string_view::npos) {
    result.kind = BookTarget::Kind::AddSlash;
    return result;
  }
  const std::string_view inside = path.substr(slash + 1);
  if (!IsCleanPath(inside)) {
    result.kind = BookTarget::Kind::Malformed;
    return result;
  }
  result.kind = BookTarget::Kind::Book;
  result.address = viewer::kBookRoot;
  result.address += inside;
  if (queryStart != std::string_view::npos) result.address += target.substr(queryStart);
  return result;
}

}  // namespace server
