// How the tool turns text from a Leafbook or of our own into terminal text: UTF-8, controls
// escaped as the bytes that stood for them, columns counted as the terminal shows them.

#include "platform/visible_text.h"

#include <gtest/gtest.h>

namespace {

using platform::DisplayWidth;
using platform::FitToWidth;
using platform::PadToWidth;
using platform::VisibleText;

TEST(VisibleText, KeepsUtf8ReadsAnythingElseAsWindows1252AndEscapesEveryControl) {
  const struct {
    const char* what;
    std::string text;
    std::string shown;
  } cases[] = {
      {"ASCII", "C:\\Book\\index.htm", "C:\\Book\\index.htm"},
      {"valid UTF-8", "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x93\x96",
       "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x93\x96"},
      {"Windows-1252", "caf\xE9 \x80 \x93\x94", "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9C\xE2\x80\x9D"},
      {"C0 and DEL", std::string("a\x1B[2J\r\n\t\0b\x7F", 11), "a\\x1B[2J\\x0D\\x0A\\x09\\x00b\\x7F"},
      {"C1 in UTF-8",
       "csi\xC2\x9B"
       "31m nel\xC2\x85",
       "csi\\xC2\\x9B31m nel\\xC2\\x85"},
      {"C1 left undefined by 1252", "\x81\x8D\x8F\x90\x9D\xE9", "\\x81\\x8D\\x8F\\x90\\x9D\xC3\xA9"},
      {"controls in Windows-1252 text", "\x1B\xE9", "\\x1B\xC3\xA9"},
      {"overlong form is not UTF-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"surrogate is not UTF-8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"cut sequence is not UTF-8", "ab\xE6\x97", "ab\xC3\xA6\xE2\x80\x94"},
  };
  for (const auto& test : cases) EXPECT_EQ(VisibleText(test.text), test.shown) << test.what;
}

TEST(DisplayWidth, CountsWhatTheTerminalShows) {
  const struct {
    std::string text;
    std::size_t width;
  } cases[] = {
      {"", 0},
      {"index.htm", 9},
      {"caf\xC3\xA9", 4},               // one column for a two-byte character
      {"cafe\xCC\x81", 4},              // a combining accent takes none
      {"\xE6\x97\xA5\xE6\x9C\xAC", 4},  // East Asian wide characters take two
      {"\xEF\xBC\xA1", 2},              // fullwidth A
      {"\xF0\x9F\x93\x96", 2},          // an emoji
      {"a\xE2\x80\x8B"
       "b",
       2},                     // zero-width space
      {"\xE2\x82\xAC 10", 4},  // the euro sign is narrow
  };
  for (const auto& test : cases) EXPECT_EQ(DisplayWidth(test.text), test.width) << test.text;
}

TEST(FitToWidth, KeepsTheEndOfALongTextInWholeCharacters) {
  EXPECT_EQ(FitToWidth("short.htm", 20), "short.htm");
  EXPECT_EQ(FitToWidth("C:\\Book\\pages\\route.htm", 12), "...route.htm");
  EXPECT_EQ(FitToWidth("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.htm", 9),
            "...\xE8\xAA\x9E.htm");  // 2 + 4 would be 10
  EXPECT_EQ(FitToWidth("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 5), "...\xC3\xA9\xC3\xA9");
  for (std::size_t width = 4; width < 30; ++width) {
    EXPECT_LE(DisplayWidth(FitToWidth("C:\\\xE6\x97\xA5\\caf\xC3\xA9\\\xE6\x9C\xAC-long-name.htm", width)), width);
  }
}

TEST(PadToWidth, PadsByColumnsNotBytes) {
  EXPECT_EQ(PadToWidth("caf\xC3\xA9", 6), "caf\xC3\xA9  ");
  EXPECT_EQ(PadToWidth("\xE6\x97\xA5", 3), "\xE6\x97\xA5 ");
  EXPECT_EQ(PadToWidth("wider", 3), "wider");
}

}  // namespace
