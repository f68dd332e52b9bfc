// Snippets: where they begin and end, and which parts are marked, also in multi-byte text.

#include "search/snippet.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/utf8.h"

namespace search {
namespace {

// The snippet written with [ ] around its marked parts.
std::string Shown(const Snippet& snippet) {
  std::string shown;
  for (const SnippetPart& part : snippet) shown += part.marked ? "[" + part.text + "]" : part.text;
  return shown;
}

std::string Words(int count, const std::string& word) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i == 0 ? "" : " ") + word;
  return text;
}

TEST(SnippetTest, AShortPageIsShownWholeWithEveryMatchMarked) {
  EXPECT_EQ(Shown(MakeSnippet("The Harbour walk starts at the harbour.", ParseQuery("harbour start"))),
            "The [Harbour] walk [start]s at the [harbour].");
}

TEST(SnippetTest, AMatchAtThePageStartHasNoLeadingEllipsis) {
  const std::string text = "Pier " + Words(100, "water");
  const std::string shown = Shown(MakeSnippet(text, ParseQuery("pier")));
  EXPECT_EQ(shown.rfind("[Pier] water", 0), 0u) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6") << shown;
  EXPECT_LE(shown.size(), kSnippetLength + 8);
}

TEST(SnippetTest, AMatchAtThePageEndHasNoTrailingEllipsis) {
  const std::string text = Words(100, "water") + " pier";
  const std::string shown = Shown(MakeSnippet(text, ParseQuery("pier")));
  EXPECT_EQ(shown, "\xE2\x80\xA6" + Words(10, "water") + " [pier]");
}

TEST(SnippetTest, CutsAtSpacesAroundAMatchInTheMiddle) {
  const std::string text = Words(100, "water") + " pier " + Words(100, "stone");
  const std::string shown = Shown(MakeSnippet(text, ParseQuery("pier")));
  EXPECT_EQ(shown.rfind("\xE2\x80\xA6water ", 0), 0u) << shown;
  EXPECT_NE(shown.find(" [pier] stone"), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 8), "stone\xE2\x80\xA6") << shown;
}

TEST(SnippetTest, NeverCutsInsideACharacter) {
  // Three-byte characters with no spaces, and a two-byte one before the match, so that both
  // cuts fall inside a character unless moved.
  std::string text;
  for (int i = 0; i < 300; ++i) text += "\xE4\xB8\xAD";
  text += "\xC2\xBF\xC3\x89T\xC3\x89";
  for (int i = 0; i < 300; ++i) text += "\xE6\x96\x87";
  const Snippet snippet = MakeSnippet(text, ParseQuery("ete"));
  std::string all;
  for (const SnippetPart& part : snippet) all += part.text;
  EXPECT_TRUE(platform::IsValidUtf8(all));
  EXPECT_EQ(all.rfind("\xE2\x80\xA6\xE4\xB8\xAD", 0), 0u);
  EXPECT_EQ(all.substr(all.size() - 6), "\xE6\x96\x87\xE2\x80\xA6");
  EXPECT_NE(Shown(snippet).find("\xC2\xBF[\xC3\x89T\xC3\x89]\xE6\x96\x87"), std::string::npos);
}

TEST(SnippetTest, MarksTheOriginalTextOfAFoldedMatch) {
  // Decomposed accents stay with their letter, inside the mark.
  EXPECT_EQ(Shown(MakeSnippet("Cre\xCC\x80me br\xC3\xBBl\xC3\xA9"
                              "e",
                              ParseQuery("creme brulee"))),
            "[Cre\xCC\x80me] [br\xC3\xBBl\xC3\xA9"
            "e]");
  EXPECT_EQ(Shown(MakeSnippet("\xD0\x9C\xD0\xBE\xD1\x80\xD0\xB5 x", ParseQuery("\xD0\xBC\xD0\xbe\xd1\x80\xd0\xb5"))),
            "[\xD0\x9C\xD0\xBE\xD1\x80\xD0\xB5] x");
}

TEST(SnippetTest, AMatchOnlyInTheTitleShowsThePageStart) {
  EXPECT_EQ(Shown(MakeSnippet("Some text.", ParseQuery("absent"))), "Some text.");
  EXPECT_TRUE(MakeSnippet("", ParseQuery("x")).empty());
}

}  // namespace
}  // namespace search
