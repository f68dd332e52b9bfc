#include "search/query.h"

#include <algorithm>
#include <cstdint>

#include "platform/utf8.h"
#include "search/page_text.h"
#include "search/text_folding.h"

namespace search {

namespace {

bool IsQuerySpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The folded term, its white space collapsed to single spaces, none at either end.
std::string FoldedTerm(std::string_view text) {
  const std::string folded = FoldText(text);
  std::string term;
  bool space = false;
  for (const char c : folded) {
    if (IsQuerySpace(c)) {
      space = !term.empty();
      continue;
    }
    if (space) term.push_back(' ');
    space = false;
    term.push_back(c);
  }
  return term;
}

// The character that ends just before `at` in the UTF-8 text `text`.
char32_t CharacterBefore(std::string_view text, std::size_t at) {
  std::size_t start = at - 1;
  while (start > 0 && at - start < 4 && (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80) --start;
  return platform::NextUtf8Character(text, start);
}

}  // namespace

Query ParseQuery(std::string_view text) {
  const std::string utf8 = PageUtf8(text, PageKind::PlainText);
  Query query;
  const auto add = [&](std::string_view raw) {
    std::string term = FoldedTerm(raw);
    if (!term.empty() && std::find(query.terms.begin(), query.terms.end(), term) == query.terms.end())
      query.terms.push_back(std::move(term));
  };
  std::size_t at = 0;
  while (at < utf8.size()) {
    if (IsQuerySpace(utf8[at])) {
      ++at;
    } else if (utf8[at] == '"') {
      const std::size_t close = utf8.find('"', at + 1);
      const std::size_t end = close == std::string::npos ? utf8.size() : close;
      add(std::string_view(utf8).substr(at + 1, end - at - 1));
      at = end + 1;
    } else {
      std::size_t end = at;
      while (end < utf8.size() && !IsQuerySpace(utf8[end]) && utf8[end] != '"') ++end;
      add(std::string_view(utf8).substr(at, end - at));
      at = end;
    }
  }
  return query;
}

std::size_t FindTerm(std::string_view folded, std::string_view term, std::size_t from) {
  if (term.empty()) return std::string_view::npos;
  std::size_t first = 0;
  const bool wordStart = IsWordCharacter(platform::NextUtf8Character(term, first));
  for (std::size_t at = folded.find(term, from); at != std::string_view::npos; at = folded.find(term, at + 1)) {
    if (!wordStart || at == 0 || !IsWordCharacter(CharacterBefore(folded, at))) return at;
  }
  return std::string_view::npos;
}

std::size_t CountTerm(std::string_view folded, std::string_view term) {
  std::size_t count = 0;
  for (std::size_t at = FindTerm(folded, term, 0); at != std::string_view::npos;
       at = FindTerm(folded, term, at + term.size()))
    ++count;
  return count;
}

}  // namespace search
