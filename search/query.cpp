#include "search/query.h"

#include <cstdint>

#include "platform/utf8.h"
#include "search/page_text.h"
#include "search/text_folding.h"

namespace search {

namespace {

bool IsQuerySpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The character that ends just before `at` in the UTF-8 text `text`.
char32_t CharacterBefore(std::string_view text, std::size_t at) {
  std::size_t start = at - 1;
  while (start > 0 && at - start < 4 && (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80) --start;
  return platform::NextUtf8Character(text, start);
}

}  // namespace

Query ParseQuery(std::string_view text) {
  // Folding keeps white space and quotes as they are, so the whole query is folded at once.
  const std::string folded = FoldText(PageUtf8(text, PageKind::PlainText));
  Query query;
  std::string term;
  bool phrase = false;  // inside double quotes
  bool space = false;   // white space inside a phrase after some of its characters
  for (std::size_t at = 0; at <= folded.size(); ++at) {
    const bool end = at == folded.size();
    if (end || folded[at] == '"' || (!phrase && IsQuerySpace(folded[at]))) {
      // The term ends here; kept unless it is empty or met before.
      bool known = term.empty();
      for (const std::string& seen : query.terms) known = known || seen == term;
      if (!known) query.terms.push_back(term);
      term.clear();
      space = false;
      if (!end && folded[at] == '"') phrase = !phrase;
    } else if (IsQuerySpace(folded[at])) {
      space = !term.empty();
    } else {
      if (space) term.push_back(' ');
      space = false;
      term.push_back(folded[at]);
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
