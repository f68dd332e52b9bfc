#include "search/snippet.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/utf8.h"
#include "search/text_folding.h"

namespace search {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
// How far a cut looks for a space to end at, in bytes.
constexpr std::size_t kWordReach = 20;

// The folded text with, for each of its bytes, where the character it came from begins in
// the original text.
struct FoldedWithOrigins {
  std::string folded;
  std::vector<std::size_t> origin;
  std::size_t textSize = 0;

  // Where folded byte `at` came from; the original's end for the folded text's end.
  std::size_t OriginOf(std::size_t at) const { return at < origin.size() ? origin[at] : textSize; }
};

FoldedWithOrigins FoldWithOrigins(std::string_view text) {
  FoldedWithOrigins result;
  result.folded.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = at;
    const char32_t character = FoldCharacter(platform::NextUtf8Character(text, at));
    if (character == 0) continue;
    platform::AppendUtf8(result.folded, character);
    while (result.origin.size() < result.folded.size()) result.origin.push_back(start);
  }
  result.textSize = text.size();
  return result;
}

bool IsContinuation(char byte) { return (static_cast<std::uint8_t>(byte) & 0xC0) == 0x80; }

}  // namespace

Snippet MakeSnippet(std::string_view text, const Query& query) {
  if (text.empty()) return {};
  const FoldedWithOrigins folding = FoldWithOrigins(text);
  const std::string_view folded = folding.folded;

  std::size_t firstMatch = std::string_view::npos;
  for (const std::string& term : query.terms) firstMatch = std::min(firstMatch, FindTerm(folded, term, 0));
  const std::size_t matchStart = firstMatch == std::string_view::npos ? 0 : folding.origin[firstMatch];

  std::size_t start = matchStart > kSnippetLead ? matchStart - kSnippetLead : 0;
  while (start > 0 && IsContinuation(text[start])) ++start;
  if (start > 0 && text[start - 1] != ' ') {
    const std::size_t space = text.find(' ', start);
    if (space != std::string_view::npos && space < matchStart && space - start < kWordReach) start = space + 1;
  }
  std::size_t end = std::min(text.size(), start + kSnippetLength);
  while (end < text.size() && IsContinuation(text[end])) --end;
  if (end < text.size()) {
    const std::size_t space = text.rfind(' ', end);
    if (space != std::string_view::npos && space > matchStart && end - space < kWordReach) end = space;
  }

  // The matches inside [start, end), in the original text, merged where they touch.
  std::vector<std::pair<std::size_t, std::size_t>> marks;
  const auto firstFolded = static_cast<std::size_t>(
      std::lower_bound(folding.origin.begin(), folding.origin.end(), start) - folding.origin.begin());
  for (const std::string& term : query.terms) {
    for (std::size_t at = FindTerm(folded, term, firstFolded); at != std::string_view::npos;
         at = FindTerm(folded, term, at + term.size())) {
      const std::size_t markStart = folding.origin[at];
      if (markStart >= end) break;
      marks.emplace_back(markStart, std::min(end, folding.OriginOf(at + term.size())));
    }
  }
  // A heap sort, as the search's ranking: one sort in the viewer stub, smaller than std::sort's.
  std::make_heap(marks.begin(), marks.end());
  std::sort_heap(marks.begin(), marks.end());

  Snippet snippet;
  const auto add = [&](std::string_view piece, bool marked) {
    if (piece.empty()) return;
    if (snippet.empty() || snippet.back().marked != marked) snippet.push_back({{}, marked});
    snippet.back().text.append(piece);
  };
  if (start > 0) add(kEllipsis, false);
  std::size_t at = start;
  for (const auto& [markStart, markEnd] : marks) {
    if (markEnd <= at) continue;  // inside the marks before it
    const std::size_t from = std::max(at, markStart);
    add(text.substr(at, from - at), false);
    add(text.substr(from, markEnd - from), true);
    at = markEnd;
  }
  add(text.substr(at, end - at), false);
  if (end < text.size()) add(kEllipsis, false);
  return snippet;
}

}  // namespace search
