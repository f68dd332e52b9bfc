// The query rules: words and phrases, letter case and accents, where a word may match.

#include "search/query.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/text_folding.h"

namespace search {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(ParseQueryTest, TakesWordsAndQuotedPhrases) {
  EXPECT_THAT(ParseQuery("  Harbour   walk ").terms, ElementsAre("harbour", "walk"));
  EXPECT_THAT(ParseQuery("boats \"Old  Town\tWalk\" pier").terms, ElementsAre("boats", "old town walk", "pier"));
  EXPECT_THAT(ParseQuery("a\"b c\"d").terms, ElementsAre("a", "b c", "d"));
  EXPECT_THAT(ParseQuery("\"left open here").terms, ElementsAre("left open here"));
  EXPECT_THAT(ParseQuery("walk WALK \"walk\"").terms, ElementsAre("walk"));
  EXPECT_THAT(ParseQuery("").terms, IsEmpty());
  EXPECT_THAT(ParseQuery(" \"\" \"  \" \xCC\x81").terms, IsEmpty());
  // Bytes that are not UTF-8 are read as Windows-1252.
  EXPECT_THAT(ParseQuery("Caf\xE9").terms, ElementsAre("cafe"));
}

struct FoldCase {
  std::string text;
  std::string folded;
};

class FoldTest : public testing::TestWithParam<FoldCase> {};

TEST_P(FoldTest, FoldsCaseAndLatinAccents) { EXPECT_EQ(FoldText(GetParam().text), GetParam().folded); }

const FoldCase kFoldCases[] = {
    {"ABC xyz 123", "abc xyz 123"},
    {"Caf\xC3\xA9 CR\xC3\x88ME \xC3\x85ngstr\xC3\xB6m", "cafe creme angstrom"},  // Latin-1
    {"\xC5\x81\xC3\xB3"
     "d\xC5\xBA \xC3\x98re \xC4\x90",
     "lodz ore d"},                                                                      // stroke letters
    {"\xC3\x86 \xC5\x92 \xC3\x9F \xE1\xBA\x9E", "\xC3\xA6 \xC5\x93 \xC3\x9F \xC3\x9F"},  // no base letter
    {"Vi\xE1\xBB\x87t", "viet"},                                                         // Latin Extended Additional
    {"e\xCC\x81t\xC3\xA9", "ete"},                                                       // a combining accent
    {"\xCE\x9F\xCE\x94\xCE\x8C\xCE\xA3 \xCF\x82", "\xCE\xBF\xCE\xB4\xCF\x8C\xCF\x83 \xCF\x83"},  // Greek
    {"\xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90 \xD0\x81",
     "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 \xD1\x91"},
    {"\xE2\x84\xAA \xC2\xB5", "k \xCE\xBC"},                   // Kelvin, micro
    {"\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87"},  // no case
};

INSTANTIATE_TEST_SUITE_P(Texts, FoldTest, testing::ValuesIn(kFoldCases),
                         [](const testing::TestParamInfo<FoldCase>& param) { return std::to_string(param.index); });

struct MatchCase {
  const char* what;
  std::string text;  // a page's text, folded here
  std::string query;
  std::size_t count;
};

class MatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchTest, CountsTheMatches) {
  const MatchCase& c = GetParam();
  const std::string folded = FoldText(c.text);
  std::size_t count = 0;
  for (const std::string& term : ParseQuery(c.query).terms) count += CountTerm(folded, term);
  EXPECT_EQ(count, c.count) << c.what;
}

const MatchCase kMatchCases[] = {
    {"any letter case", "Walk the WALK, walk", "wALK", 3},
    {"accents either way", "Caf\xC3\xA9 cafe CAF\xC3\x89", "caf\xC3\xA9", 3},
    {"a word matches where words begin", "walks walking sidewalk", "walk", 2},
    {"not inside a word, also after an accented letter", "\xC3\xA9walk", "walk", 0},
    {"after punctuation", "(walk) x-walk", "walk", 2},
    {"a phrase in order", "old town walk; town old walk", "\"old town\"", 1},
    {"a phrase across a line break (collapsed text)", "old town", "\"old   town\"", 1},
    {"a term starting with punctuation anywhere", "a#include b", "#include", 1},
    {"text without spaces in other scripts", "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", "\xE6\x96\x87", 1},
    {"Greek final sigma", "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", "\xCE\x9B\xCE\x8C\xCE\x93\xCE\x9F\xCE\xA3", 1},
    {"Cyrillic capitals", "\xD0\xBC\xD0\xBE\xD1\x80\xD0\xB5", "\xD0\x9C\xD0\x9E\xD0\xA0\xD0\x95", 1},
    {"nothing", "harbour", "pier", 0},
};

INSTANTIATE_TEST_SUITE_P(Queries, MatchTest, testing::ValuesIn(kMatchCases),
                         [](const testing::TestParamInfo<MatchCase>& param) { return std::to_string(param.index); });

}  // namespace
}  // namespace search
