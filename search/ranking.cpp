#include "search/ranking.h"

#include <bit>
#include <cstdint>
#include <string>

namespace search {

namespace {

// Where a title's name ends and what it says about the site or the page's kind begins.
constexpr std::string_view kTitleSeparators[] = {" \xE2\x80\x94 ", " \xE2\x80\x93 ", " - ", " | ", "("};

std::string_view WithoutTrailingSpace(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// ln(x) for x >= 1, to about 1e-9: x = m * 2^e with m in [1, 2), and ln(m) from the series
// 2 * atanh((m - 1) / (m + 1)). Our own, as the C library's pulls a kilobyte and unwinding
// tables into the viewer stub.
double NaturalLog(double x) {
  constexpr double kLn2 = 0.69314718055994530942;
  int exponent = 0;
  for (; x >= 2.0; x /= 2.0) ++exponent;
  const double t = (x - 1.0) / (x + 1.0);
  double power = t;
  double sum = 0.0;
  for (int odd = 1; odd < 24; odd += 2, power *= t * t) sum += power / odd;
  return 2.0 * sum + exponent * kLn2;
}

}  // namespace

std::string_view TitleName(std::string_view title) {
  std::size_t end = title.size();
  for (const std::string_view separator : kTitleSeparators) {
    const std::size_t at = title.find(separator);
    if (at != std::string_view::npos && at < end) end = at;
  }
  return WithoutTrailingSpace(title.substr(0, end));
}

double TermWeight(std::size_t pages, std::size_t pagesWithTerm) {
  const auto with = static_cast<double>(pagesWithTerm);
  return NaturalLog(1.0 + (static_cast<double>(pages) - with + 0.5) / (with + 0.5));
}

double TermScore(const TermMatches& matches, double weight, std::size_t textLength, double averageTextLength) {
  const double lengthRatio = averageTextLength > 0 ? static_cast<double>(textLength) / averageTextLength : 1.0;
  const double norm = 1.0 - kLengthNormalising + kLengthNormalising * lengthRatio;
  const double frequency =
      kTitleBoost * static_cast<double>(matches.inTitle) + static_cast<double>(matches.inText) / norm;
  return weight * frequency * (kSaturation + 1.0) / (frequency + kSaturation);
}

TitleMatch MatchTitle(std::string_view foldedTitle, const Query& query, bool everyTermInTitle) {
  if (!everyTermInTitle) return TitleMatch::None;
  std::string joined;
  for (const std::string& term : query.terms) {
    if (!joined.empty()) joined += ' ';
    joined += term;
  }
  const bool exact = WithoutTrailingSpace(foldedTitle) == joined || TitleName(foldedTitle) == joined;
  return exact ? TitleMatch::Exact : TitleMatch::AllTerms;
}

std::size_t RankKey(TitleMatch title, double score) {
  // A float that is not negative orders as its bits do; the two top bits hold the title's match.
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(static_cast<float>(score > 0 ? score : 0));
  return SIZE_MAX - ((static_cast<std::size_t>(title) << 30) | (bits >> 1));
}

}  // namespace search
