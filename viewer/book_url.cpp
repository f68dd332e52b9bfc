#include "viewer/book_url.h"

#include <algorithm>

#include "platform/ascii_case.h"

namespace viewer {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsUnreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Appends `text` to `encoded` with every byte but the unreserved ones (and '/' when
// `keepSlashes`) percent-encoded.
void AppendPercentEncoded(std::string& encoded, std::string_view text, bool keepSlashes) {
  for (char c : text) {
    if (IsUnreserved(c) || (keepSlashes && c == '/')) {
      encoded.push_back(c);
    } else {
      const auto byte = static_cast<unsigned char>(c);
      encoded.push_back('%');
      encoded.push_back(kHexDigits[byte >> 4]);
      encoded.push_back(kHexDigits[byte & 0x0F]);
    }
  }
}

// The address of the built-in page at `path`, then `field` and `value` percent-encoded.
std::string BuiltInPageUrl(std::string_view path, std::string_view field, std::string_view value) {
  std::string url(kBookRoot);
  url.append(path).append(field);
  AppendPercentEncoded(url, value, false);
  return url;
}

// A scheme: a letter, then letters, digits, '+', '-' or '.', then ':' before any '/', '?' or '#'.
bool HasScheme(std::string_view reference) {
  for (std::size_t index = 0; index < reference.size(); ++index) {
    const char c = reference[index];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (c == ':') return index > 0;
    if (!letter && (index == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) return false;
  }
  return false;
}

// Splits an address's rest after the root into path, query (with its '?') and fragment (with its '#').
struct Parts {
  std::string path;           // '\\' read as '/'
  std::string_view query;     // in the address split
  std::string_view fragment;  // likewise
};

Parts Split(std::string_view rest) {
  Parts parts;
  const std::size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    parts.fragment = rest.substr(hash);
    rest = rest.substr(0, hash);
  }
  const std::size_t question = rest.find('?');
  if (question != std::string_view::npos) {
    parts.query = rest.substr(question);
    rest = rest.substr(0, question);
  }
  parts.path = rest;
  for (char& c : parts.path)
    if (c == '\\') c = '/';
  return parts;
}

// Appends the path (without a leading '/') to `text` with '.' and '..' segments taken out,
// never above what `text` held before.
void AppendWithoutDotSegments(std::string& text, std::string_view path) {
  const std::size_t root = text.size();
  bool endsInFolder = false;
  while (true) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    const bool last = slash == std::string_view::npos;
    endsInFolder = false;
    if (segment == "..") {
      // Back to the end of the segment before the last one appended (no segment holds a '/').
      const std::size_t cut = text.rfind('/');
      text.resize(cut == std::string::npos || cut < root ? root : cut);
      endsInFolder = true;
    } else if (segment == ".") {
      endsInFolder = true;
    } else if (!segment.empty() || last) {
      if (text.size() > root) text.push_back('/');
      text.append(segment);
    }
    if (last) break;
    path.remove_prefix(slash + 1);
  }
  if (endsInFolder && text.size() > root) text.push_back('/');
}

// `url` set to the book's address of `path` (dot segments taken out), `query` and `fragment`.
void SetBookUrl(std::string& url, std::string_view path, std::string_view query, std::string_view fragment) {
  url = kBookRoot;
  AppendWithoutDotSegments(url, path);
  url.append(query).append(fragment);
}

// The rest of an address of our scheme and book after "leafbook://book/", or false.
bool RestOfBookUrl(std::string_view url, std::string_view& rest) {
  if (url.size() < kBookRoot.size() - 1 ||
      !platform::SameTextIgnoringAsciiCase(url.substr(0, kBookRoot.size() - 1),
                                           kBookRoot.substr(0, kBookRoot.size() - 1)))
    return false;
  rest = url.substr(kBookRoot.size() - 1);
  if (!rest.empty() && rest.front() != '/' && rest.front() != '\\' && rest.front() != '?' && rest.front() != '#')
    return false;  // a longer host name than "book"
  if (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) rest.remove_prefix(1);
  return true;
}

// `combined` set to `absolute`, an address of our scheme that starts "leafbook://": taken apart
// and put together again as SetBookUrl does when it names our book, as it stands when it names
// another book's host (no entry will answer it).
void SetAbsoluteBookUrl(std::string& combined, const std::string& absolute) {
  std::string_view rest;
  if (!RestOfBookUrl(absolute, rest)) {
    combined = absolute;
    return;
  }
  const Parts parts = Split(rest);
  SetBookUrl(combined, parts.path, parts.query, parts.fragment);
}

}  // namespace

std::string EncodedEntryName(std::string_view name) {
  std::string encoded;
  AppendPercentEncoded(encoded, name, true);
  return encoded;
}

std::string EntryUrl(std::string_view name) {
  std::string url(kBookRoot);
  AppendPercentEncoded(url, name, true);
  return url;
}

std::string MissingPageUrl(std::string_view text) { return BuiltInPageUrl(kMissingPagePath, "?", text); }

std::string RefusedPageUrl(std::string_view name) { return BuiltInPageUrl(kRefusedPagePath, "?", name); }

std::string SearchPageUrl(std::string_view query) { return BuiltInPageUrl(kSearchPagePath, "?q=", query); }

std::string ContentsPageUrl() { return BuiltInPageUrl(kContentsPagePath, "", ""); }

std::string FormValue(std::string_view query, std::string_view name) {
  std::size_t at = 0;
  while (at <= query.size()) {
    const std::size_t end = std::min(query.find('&', at), query.size());
    const std::string_view field = query.substr(at, end - at);
    if (field.size() > name.size() && field.substr(0, name.size()) == name && field[name.size()] == '=') {
      std::string value(field.substr(name.size() + 1));
      for (char& c : value)
        if (c == '+') c = ' ';
      return PercentDecode(value);
    }
    at = end + 1;
  }
  return {};
}

std::string PercentDecode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (text[index] == '%' && index + 2 < text.size() && HexValue(text[index + 1]) >= 0 &&
        HexValue(text[index + 2]) >= 0) {
      decoded.push_back(static_cast<char>(HexValue(text[index + 1]) * 16 + HexValue(text[index + 2])));
      index += 2;
    } else {
      decoded.push_back(text[index]);
    }
  }
  return decoded;
}

bool HasBookScheme(std::string_view url) {
  return url.size() > kBookScheme.size() && url[kBookScheme.size()] == ':' &&
         platform::SameTextIgnoringAsciiCase(url.substr(0, kBookScheme.size()), kBookScheme);
}

bool ParseBookUrl(std::string_view url, BookUrl& parsed) {
  std::string_view rest;
  if (!RestOfBookUrl(url, rest)) return false;
  const Parts parts = Split(rest);
  std::string path;
  AppendWithoutDotSegments(path, parts.path);
  parsed.path = PercentDecode(path);
  parsed.query = parts.query.substr(parts.query.empty() ? 0 : 1);
  return true;
}

bool CombineBookUrl(std::string_view base, std::string_view relative, std::string& combined) {
  std::string_view baseRest;
  if (!RestOfBookUrl(base, baseRest)) return false;
  if (HasScheme(relative)) {
    if (!HasBookScheme(relative)) return false;
    relative.remove_prefix(kBookScheme.size() + 1);
    // "leafbook:x" without "//book" is a reference relative to the base, as browsers read it.
    if (relative.substr(0, 2) != "//") return CombineBookUrl(base, relative, combined);
    std::string absolute(kBookScheme);
    absolute.append(":").append(relative);
    SetAbsoluteBookUrl(combined, absolute);
    return true;
  }
  const Parts baseParts = Split(baseRest);
  Parts parts = Split(relative);
  if (relative.substr(0, 2) == "//" || relative.substr(0, 2) == "\\\\") {
    std::string absolute(kBookScheme);
    absolute.append(":").append(parts.path).append(parts.query).append(parts.fragment);
    SetAbsoluteBookUrl(combined, absolute);
    return true;
  }
  std::string path;
  std::string_view query = parts.query;
  if (parts.path.empty()) {
    path = baseParts.path;
    if (parts.query.empty()) query = baseParts.query;
  } else if (parts.path.front() == '/') {
    path.assign(parts.path, 1);
  } else {
    // The base's folder (nothing when it has no '/': npos + 1 is 0), then the reference.
    path.assign(baseParts.path, 0, baseParts.path.rfind('/') + 1).append(parts.path);
  }
  SetBookUrl(combined, path, query, parts.fragment);
  return true;
}

}  // namespace viewer
