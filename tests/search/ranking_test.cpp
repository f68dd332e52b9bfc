// The ranking's parts: a title's match of a query, the terms' weights and scores.

#include "search/ranking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "search/text_folding.h"

namespace search {
namespace {

struct TitleCase {
  std::string name;
  std::string title;
  std::string query;
  TitleMatch match;
};

class TitleMatchTest : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleMatchTest, MatchesTheQueryAsTheCaseSays) {
  const TitleCase& c = GetParam();
  const std::string title = FoldText(c.title);
  const Query query = ParseQuery(c.query);
  bool everyTerm = true;
  for (const std::string& term : query.terms) everyTerm = everyTerm && CountTerm(title, term) > 0;
  EXPECT_EQ(MatchTitle(title, query, everyTerm), c.match);
}

const TitleCase kTitleCases[] = {
    {"the_whole_title", "Open", "open", TitleMatch::Exact},
    {"case_and_accents_folded", "Café Crème", "CAFE creme", TitleMatch::Exact},
    {"up_to_a_long_dash", "open \xE2\x80\x94 Reference 1.0", "open", TitleMatch::Exact},
    {"up_to_a_dash", "open file - Reference", "open file", TitleMatch::Exact},
    {"up_to_a_bar", "Lighthouse | Harbour Walk", "lighthouse", TitleMatch::Exact},
    {"up_to_a_bracket", "open(2)", "open", TitleMatch::Exact},
    {"up_to_the_first_separator_only", "a - b - c", "a b", TitleMatch::AllTerms},
    {"a_joined_name", "os.path \xE2\x80\x94 Common pathname manipulations", "os.path", TitleMatch::Exact},
    {"a_joined_name_is_not_its_parts", "os.path \xE2\x80\x94 Common pathname manipulations", "os path",
     TitleMatch::AllTerms},
    {"a_hyphen_without_spaces_joins", "read-only - Flags", "read-only", TitleMatch::Exact},
    {"a_phrase_query", "Harbour Walk", "\"harbour walk\"", TitleMatch::Exact},
    {"words_in_another_order", "Walk the Harbour", "harbour walk", TitleMatch::AllTerms},
    {"a_longer_title", "Overview of open", "open", TitleMatch::AllTerms},
    {"a_term_missing", "Open", "open file", TitleMatch::None},
};

INSTANTIATE_TEST_SUITE_P(Titles, TitleMatchTest, testing::ValuesIn(kTitleCases),
                         [](const testing::TestParamInfo<TitleCase>& param) { return param.param.name; });

TEST(TermWeightTest, ARareTermWeighsMoreThanACommonOneAndEveryTermCounts) {
  EXPECT_GT(TermWeight(1000, 1), TermWeight(1000, 10));
  EXPECT_GT(TermWeight(1000, 10), TermWeight(1000, 1000));
  EXPECT_GT(TermWeight(1000, 1000), 0.0);
  for (const auto& [pages, with] : {std::pair<std::size_t, std::size_t>{1, 1}, {2, 1}, {1000, 3}, {1000000, 1}})
    EXPECT_NEAR(TermWeight(pages, with), std::log(1.0 + (pages - with + 0.5) / (with + 0.5)), 1e-9) << pages;
}

TEST(TermScoreTest, SaturatesNormalisesByLengthAndWeighsTheTitle) {
  const double weight = 2.0;
  // More matches score more, each less than the one before.
  const double one = TermScore({0, 1}, weight, 100, 100);
  const double two = TermScore({0, 2}, weight, 100, 100);
  const double three = TermScore({0, 3}, weight, 100, 100);
  EXPECT_GT(two, one);
  EXPECT_LT(three - two, two - one);
  EXPECT_LT(three, weight * (kSaturation + 1.0));
  // As many matches in a shorter page score more; the title's are not normalised.
  EXPECT_GT(TermScore({0, 1}, weight, 50, 100), TermScore({0, 1}, weight, 400, 100));
  // (Near, not equal: 32-bit x87 code keeps intermediate values in extended precision.)
  EXPECT_NEAR(TermScore({1, 0}, weight, 50, 100), TermScore({1, 0}, weight, 400, 100), 1e-12);
  // A title match counts as kTitleBoost matches in text of average length.
  EXPECT_NEAR(TermScore({1, 0}, weight, 100, 100),
              TermScore({0, static_cast<std::size_t>(kTitleBoost)}, weight, 100, 100), 1e-12);
  // A page of the average length: BM25's own value.
  EXPECT_NEAR(one, weight * 1 * (kSaturation + 1) / (1 + kSaturation), 1e-12);
}

TEST(RankKeyTest, OrdersByTheTitlesMatchThenByScore) {
  EXPECT_LT(RankKey(TitleMatch::Exact, 0.1), RankKey(TitleMatch::AllTerms, 50.0));
  EXPECT_LT(RankKey(TitleMatch::AllTerms, 0.1), RankKey(TitleMatch::None, 50.0));
  EXPECT_LT(RankKey(TitleMatch::None, 2.5), RankKey(TitleMatch::None, 2.4));
  EXPECT_LT(RankKey(TitleMatch::None, 1e-3), RankKey(TitleMatch::None, 0.0));
  EXPECT_EQ(RankKey(TitleMatch::None, 1.0), RankKey(TitleMatch::None, 1.0 + 1e-9));
}

}  // namespace
}  // namespace search
