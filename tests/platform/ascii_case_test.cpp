#include "platform/ascii_case.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiCase, FoldsOnlyTheLettersAToZ) {
  EXPECT_EQ(platform::AsciiLowerCase("Index.HTM"), "index.htm");
  // Letters beyond ASCII (here Latin-1 capital E acute and O umlaut) and other bytes stay.
  EXPECT_EQ(platform::AsciiLowerCase("CAF\xC9 \xD6@[`{Z"), "caf\xC9 \xD6@[`{z");
}

TEST(AsciiCase, SameTextComparesFoldedBytesOfEqualLength) {
  const struct {
    const char* left;
    const char* right;
    bool same;
  } cases[] = {
      {"Vellora Gold", "vELLORA gOLD", true},
      {"Vellora Gold", "Vellora Gold ", false},  // a longer text is another text
      {"Vellora Gold", "Vellora", false},
      {"caf\xC9", "CAF\xE9", false},  // no folding beyond Z
      {"C:\\Site\\A.htm", "c:\\site\\a.HTM", true},
      {"", "", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::SameTextIgnoringAsciiCase(c.left, c.right), c.same) << c.left << " / " << c.right;
  }
}

TEST(AsciiCase, AListHoldsItsWordsInAnyCase) {
  const struct {
    const char* word;
    bool held;
  } cases[] = {
      {"htm", true}, {"HTML", true}, {"js", true}, {"ht", false}, {"html ", false}, {"", false}, {"htm html", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ListHoldsIgnoringAsciiCase("htm html js", c.word), c.held) << c.word;
}

}  // namespace
